#include "toolkit/gtk/DisplayLoss.h"

#include <gtk/gtk.h>

#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <gdk/x11/gdkx.h>
#endif

#include <unistd.h>

#include <string>

namespace framework::toolkit::gtk {

namespace {

ToolkitClient*& WatchingClient() {
    static ToolkitClient* client = nullptr;
    return client;
}

#ifdef GDK_WINDOWING_X11
// Xlib calls it once the connection is lost, and ends the process itself if it returns.
int on_x_io_error(Display* display) noexcept {
    char const* name = DisplayString(display);
    if (auto* client = WatchingClient())
        client->DisplayLost(std::string("\"") + (name ? name : "") + "\"");
    _exit(1);
}
#endif

} // namespace

void WatchDisplayLoss(ToolkitClient* client) {
    WatchingClient() = client;
#ifdef GDK_WINDOWING_X11
    auto* display = gdk_display_get_default();
    if (display && GDK_IS_X11_DISPLAY(display))
        XSetIOErrorHandler(on_x_io_error);
#endif
}

} // namespace framework::toolkit::gtk
