#pragma once

#include "toolkit/gtk/GObjectPtr.h"

#include <glib-object.h>

#include <vector>

namespace framework::toolkit::gtk {

// The signal handlers a peer connected, disconnected together when the peer goes away, so that no
// callback reaches a dead peer. Each connection keeps its instance alive until it is disconnected.
class SignalHandlers {
public:
    SignalHandlers() = default;
    SignalHandlers(SignalHandlers const&) = delete;
    SignalHandlers& operator=(SignalHandlers const&) = delete;
    ~SignalHandlers() { DisconnectAll(); }

    void Connect(gpointer instance, char const* signal, GCallback callback, gpointer data);
    void DisconnectAll();

private:
    struct Connection {
        GObjectPtr<GObject> instance;
        gulong id{0};
    };
    std::vector<Connection> m_connections;
};

} // namespace framework::toolkit::gtk
