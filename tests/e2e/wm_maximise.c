/* Asks the window manager to maximise a window, or to give it back its size, the way a taskbar or
   the title bar's button does: a _NET_WM_STATE client message to the root window.
   Usage: wm_maximise WINDOW_ID [restore] */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && strcmp(argv[2], "restore") != 0)) {
        fprintf(stderr, "usage: wm_maximise WINDOW_ID [restore]\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) { fprintf(stderr, "wm_maximise: cannot open display\n"); return 1; }
    XEvent ev = {0};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = (Window)strtoul(argv[1], NULL, 0);
    ev.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = argc == 3 ? 0 : 1;   /* _NET_WM_STATE_REMOVE, _NET_WM_STATE_ADD */
    ev.xclient.data.l[1] = (long)XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    ev.xclient.data.l[2] = (long)XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    ev.xclient.data.l[3] = 1;   /* from an application */
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XFlush(d);
    XCloseDisplay(d);
    return 0;
}
