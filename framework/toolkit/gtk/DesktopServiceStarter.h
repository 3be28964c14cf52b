#pragma once

#include "toolkit/gtk/GlibPtr.h"

#include <gio/gio.h>

#include <span>
#include <string_view>

namespace framework::toolkit::gtk {

// The desktop services that GTK and the web engine ask for in any run (the settings portal, the
// accessibility bus). In a fresh session neither runs yet, and the first to ask waits for its start: asked
// for here at the program's start, they start beside it.
inline constexpr std::string_view kStartedDesktopServices[] = {"org.freedesktop.portal.Desktop",
                                                               "org.a11y.Bus"};

// Asks the session bus to start `names` (those it can start, and that are not running yet), without
// waiting for anything: the connection to the bus is made in the background, and no answer is awaited.
// Without a session bus, or without a service, nothing happens. Destroying the starter drops what is still
// under way.
class DesktopServiceStarter {
public:
    explicit DesktopServiceStarter(std::span<std::string_view const> names = kStartedDesktopServices);
    DesktopServiceStarter(DesktopServiceStarter const&) = delete;
    DesktopServiceStarter& operator=(DesktopServiceStarter const&) = delete;
    ~DesktopServiceStarter();

private:
    static void on_bus_ready(GObject*, GAsyncResult* result, gpointer self) noexcept;
    static void on_start_requested(GObject* bus, GAsyncResult* result, gpointer) noexcept;

    std::span<std::string_view const> m_names;
    GlibPtr<GCancellable> m_cancellable;
};

} // namespace framework::toolkit::gtk
