#include "platform/sdl/wayland_frames.h"

#include <SDL_syswm.h>
#include <wayland-client.h>

namespace {

// Twelve frames at 60 Hz. A compositor showing the window answers within one or two; SDL's own
// swap gives up waiting for one after ten.
constexpr Uint32 kQuietMs = 200;

class WaylandFrames : public VisibilityWatch {
public:
    ~WaylandFrames() override { Detach(); }

    void Attach(SDL_Window* window) override {
        Detach();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return;
        display_ = info.info.wl.display;
        // The callbacks come on a queue of ours, so that SDL's dispatching never sees them; SDL
        // reads them off the connection with its own events.
        queue_ = wl_display_create_queue(display_);
        surface_ = static_cast<wl_surface*>(wl_proxy_create_wrapper(info.info.wl.surface));
        if (!queue_ || !surface_) {
            Detach();
            return;
        }
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(surface_), queue_);
    }

    void Detach() override {
        if (pending_) wl_callback_destroy(pending_);
        if (surface_) wl_proxy_wrapper_destroy(surface_);
        if (queue_) wl_event_queue_destroy(queue_);
        pending_ = nullptr;
        surface_ = nullptr;
        queue_ = nullptr;
        display_ = nullptr;
    }

    // The swap commits the request with its frame.
    void BeforeSwap() override {
        if (!surface_ || pending_) return;
        pending_ = wl_surface_frame(surface_);
        if (!pending_) return;
        wl_callback_add_listener(pending_, &kListener, this);
        asked_ = SDL_GetTicks();
    }

    bool Unseen() override {
        if (!pending_) return false;
        wl_display_dispatch_queue_pending(display_, queue_);
        return pending_ && SDL_GetTicks() - asked_ > kQuietMs;
    }

private:
    static void Done(void* data, wl_callback* callback, uint32_t) {
        auto* self = static_cast<WaylandFrames*>(data);
        wl_callback_destroy(callback);
        if (self->pending_ == callback) self->pending_ = nullptr;
    }
    static constexpr wl_callback_listener kListener = {Done};

    wl_display* display_ = nullptr;
    wl_event_queue* queue_ = nullptr;
    wl_surface* surface_ = nullptr;   // SDL's surface, as a wrapper whose new objects use our queue
    wl_callback* pending_ = nullptr;
    Uint32 asked_ = 0;
};

}  // namespace

std::unique_ptr<VisibilityWatch> MakeWaylandFrameWatch() { return std::make_unique<WaylandFrames>(); }
