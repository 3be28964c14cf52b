#pragma once

#include <glib.h>

#include <array>
#include <functional>

namespace framework::toolkit::gtk {

// Turns SIGTERM, SIGINT, SIGHUP, SIGUSR1 and SIGUSR2 into calls of `onSignal` on the main thread, through
// the GLib main loop's own signal sources: from construction on the signals no longer end the process,
// and each one that arrives is reported once the default main context next runs (at once while the loop
// runs, else when it starts). A signal the web engine takes for itself (`engineSignal`) is left to it.
// SIGALRM, which the GLib loop cannot take, is ignored: nothing here sets an alarm. Destruction removes the
// sources and gives every signal back its default action.
class TerminationSignals {
public:
    explicit TerminationSignals(std::function<void()> onSignal, int engineSignal = 0);
    TerminationSignals(TerminationSignals const&) = delete;
    TerminationSignals& operator=(TerminationSignals const&) = delete;
    ~TerminationSignals();

private:
    static gboolean on_signal(gpointer self) noexcept;

    std::function<void()> m_onSignal;
    std::array<guint, 5> m_sources{};
    bool m_alarmIgnored{false};
};

} // namespace framework::toolkit::gtk
