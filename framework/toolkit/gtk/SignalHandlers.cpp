/*
 * Connects GObject signals, recording each handler id with a retained reference to its instance,
 * so that DisconnectAll, which the destructor also runs, can take them all back, newest first.
 */
#include "toolkit/gtk/SignalHandlers.h"

namespace framework::toolkit::gtk {

void SignalHandlers::ConnectCallback(gpointer instance, char const* signal, GCallback callback,
                                     gpointer data) {
    auto id = g_signal_connect(instance, signal, callback, data);
    m_connections.push_back({GlibPtr<GObject>::Retain(G_OBJECT(instance)), id});
}

void SignalHandlers::DisconnectAll() {
    // Newest first, so that a handler never outlives one it relies on.
    while (!m_connections.empty()) {
        auto& connection = m_connections.back();
        // A handler already disconnected elsewhere is skipped, so that no id is disconnected
        // twice.
        if (g_signal_handler_is_connected(connection.instance.get(), connection.id))
            g_signal_handler_disconnect(connection.instance.get(), connection.id);
        m_connections.pop_back();
    }
}

} // namespace framework::toolkit::gtk
