#pragma once

#include "toolkit/gtk/GlibPtr.h"

#include <glib-object.h>

#include <vector>

namespace framework::toolkit::gtk {

// The signal handlers an object of this toolkit connected, disconnected together when it goes away, so that
// no callback reaches a dead object. Each connection keeps its instance alive until it is disconnected.
//
// Every signal of this toolkit is connected here, and only a `noexcept` callback can be: an exception must
// never unwind through GTK's C frames, and one that tried would end the process at the callback instead.
class SignalHandlers {
public:
    SignalHandlers() = default;
    SignalHandlers(SignalHandlers const&) = delete;
    SignalHandlers& operator=(SignalHandlers const&) = delete;
    ~SignalHandlers() { DisconnectAll(); }

    template <class Result, class... Arguments>
    void Connect(gpointer instance, char const* signal, Result (*callback)(Arguments...) noexcept,
                 gpointer data) {
        ConnectCallback(instance, signal, reinterpret_cast<GCallback>(callback), data);
    }
    void DisconnectAll();

private:
    void ConnectCallback(gpointer instance, char const* signal, GCallback callback, gpointer data);

    struct Connection {
        GlibPtr<GObject> instance;
        gulong id{0};
    };
    std::vector<Connection> m_connections;
};

} // namespace framework::toolkit::gtk
