#include "toolkit/gtk/DesktopServiceStarter.h"

#include <string>

namespace framework::toolkit::gtk {

DesktopServiceStarter::DesktopServiceStarter(std::span<std::string_view const> names)
    : m_names(names)
    , m_cancellable(GlibPtr<GCancellable>::Adopt(g_cancellable_new())) {
    g_bus_get(G_BUS_TYPE_SESSION, m_cancellable.get(), on_bus_ready, this);
}

DesktopServiceStarter::~DesktopServiceStarter() {
    g_cancellable_cancel(m_cancellable.get());
}

void DesktopServiceStarter::on_bus_ready(GObject*, GAsyncResult* result, gpointer self) noexcept {
    // Cancelled (the starter is gone) or no session bus: nothing to start.
    auto bus = GlibPtr<GDBusConnection>::Adopt(g_bus_get_finish(result, nullptr));
    if (!bus)
        return;
    auto* starter = static_cast<DesktopServiceStarter*>(self);
    for (auto const name : starter->m_names) {
        // The reply only says whether the service was started or already ran; it is read and dropped.
        g_dbus_connection_call(bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "StartServiceByName",
                               g_variant_new("(su)", std::string(name).c_str(), 0u), G_VARIANT_TYPE("(u)"),
                               G_DBUS_CALL_FLAGS_NONE, -1, nullptr, on_start_requested, nullptr);
    }
}

void DesktopServiceStarter::on_start_requested(GObject* bus, GAsyncResult* result, gpointer) noexcept {
    GlibPtr<GVariant>::Adopt(g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, nullptr));
}

} // namespace framework::toolkit::gtk
