# The libraries every host links, the desktop's, the capture tool's and the page's alike. The
# includer names what they stand on: ZING_IMAGE_LIBS (libpng, zlib), ZING_SOUND_LIBS (Vorbis, DUMB),
# ZING_SDL_LIBS and ZING_GL_LIBS.

# The twelve embedded files and the store.
add_subdirectory(assets)

# The platform's device-free implementation: loaders, images, the audio graph, the session, overlap
# test, mixer, module renderer, pacing, font, input state, random numbers and maths.
file(GLOB PLATFORM_CORE_SRC CONFIGURE_DEPENDS src/platform/core/*.cpp)
add_library(zing_platform_core STATIC ${PLATFORM_CORE_SRC})
target_link_libraries(zing_platform_core PUBLIC zing_assets ${ZING_IMAGE_LIBS} ${ZING_SOUND_LIBS})

# The OpenGL display: drawing, frame target, scaling, presenting, read-back. It owns its GPU
# resources; the window under it is the host's (surface.h), and the host joins it to the rest of
# its platform through DisplayHooks.
file(GLOB DISPLAY_GL_SRC CONFIGURE_DEPENDS src/platform/gl/*.cpp)
add_library(zing_display_gl STATIC ${DISPLAY_GL_SRC})
target_link_libraries(zing_display_gl PUBLIC zing_platform_core ${ZING_SDL_LIBS} ${ZING_GL_LIBS})

# The contract's sound, music and input over the core's one audio graph and input state (every host;
# the test spy answers them itself).
add_library(zing_contract STATIC src/platform/audio/audio.cpp src/platform/input/input.cpp)
target_link_libraries(zing_contract PUBLIC zing_platform_core)

# The display's surface as an SDL window with its events and game controllers (the desktop, the
# capture tool's offscreen window, the page's canvas), and the SDL audio device that plays the graph
# (the desktop and the page; the capture tool renders the graph itself).
add_library(zing_sdl STATIC src/platform/sdl/sdl_surface.cpp src/platform/sdl/events.cpp
            src/platform/sdl/controllers.cpp)
target_link_libraries(zing_sdl PUBLIC zing_display_gl zing_contract ${ZING_SDL_LIBS})
add_library(zing_audio_device STATIC src/platform/sdl/audio_device.cpp)
target_link_libraries(zing_audio_device PUBLIC zing_contract ${ZING_SDL_LIBS})

# What the desktop host (Linux and Windows) adds to its system half: the choice of SDL's video
# driver and the question box of its own.
set(ZING_DESKTOP_SHARED_SRC src/platform/desktop/video_driver.cpp src/platform/desktop/question_box.cpp
    src/platform/desktop/question_window.cpp)

# The program's rules; they call the platform contract only, bound at link time.
file(GLOB RULES_SRC CONFIGURE_DEPENDS src/frame/*.cpp src/intro/*.cpp src/game/*.cpp)
add_library(zing_rules STATIC ${RULES_SRC})
target_link_libraries(zing_rules PUBLIC zing_platform_core)
