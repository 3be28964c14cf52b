// Asks the window manager to change a window's state as a pager or taskbar does: the standard
// _NET_WM_STATE client message sent to the root window.
//
//   e2e_wm_request WINDOW add|remove fullscreen|maximized
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s WINDOW add|remove fullscreen|maximized\n", argv[0]);
        return 2;
    }
    std::string const action = argv[2];
    std::string const state = argv[3];
    if ((action != "add" && action != "remove") || (state != "fullscreen" && state != "maximized")) {
        std::fprintf(stderr, "%s: unknown request %s %s\n", argv[0], argv[2], argv[3]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: no display\n", argv[0]);
        return 1;
    }
    auto const window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    // 0 removes, 1 adds; the source 2 is a pager's.
    event.xclient.data.l[0] = action == "add" ? 1 : 0;
    if (state == "fullscreen") {
        event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    } else {
        event.xclient.data.l[1] =
            static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
        event.xclient.data.l[2] =
            static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    }
    event.xclient.data.l[3] = 2;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
