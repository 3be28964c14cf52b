#pragma once

#include <glib.h>

#include <array>
#include <functional>

namespace framework::toolkit::gtk {

// Turns SIGTERM, SIGINT and SIGHUP into calls of `onSignal` on the main thread, through the GLib main
// loop's own signal sources: from construction on the signals no longer end the process, and each one
// that arrives is reported once the default main context next runs (at once while the loop runs, else
// when it starts). Destruction removes the sources, which gives the signals back their default action.
class TerminationSignals {
public:
    explicit TerminationSignals(std::function<void()> onSignal);
    TerminationSignals(TerminationSignals const&) = delete;
    TerminationSignals& operator=(TerminationSignals const&) = delete;
    ~TerminationSignals();

private:
    static gboolean on_signal(gpointer self) noexcept;

    std::function<void()> m_onSignal;
    std::array<guint, 3> m_sources{};
};

} // namespace framework::toolkit::gtk
