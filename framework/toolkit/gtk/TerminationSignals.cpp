#include "toolkit/gtk/TerminationSignals.h"

#include <glib-unix.h>

#include <csignal>

namespace framework::toolkit::gtk {

namespace {

// How a service manager stops the program, how a terminal interrupts it, and how a closed terminal ends it;
// the user signals end it the same way rather than by their default action, but for the one the web engine
// takes for its threads (EngineThreadSignal.h).
constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGUSR2};
static_assert(std::size(kTerminationSignals) == 5);

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal, int engineSignal)
    : m_onSignal(std::move(onSignal)) {
    for (std::size_t index = 0; index < m_sources.size(); ++index) {
        if (kTerminationSignals[index] != engineSignal)
            m_sources[index] = g_unix_signal_add(kTerminationSignals[index], on_signal, this);
    }
    if (engineSignal != SIGALRM) {
        std::signal(SIGALRM, SIG_IGN);
        m_alarmIgnored = true;
    }
}

TerminationSignals::~TerminationSignals() {
    for (auto source : m_sources) {
        if (source)
            g_source_remove(source);
    }
    if (m_alarmIgnored)
        std::signal(SIGALRM, SIG_DFL);
}

gboolean TerminationSignals::on_signal(gpointer self) noexcept {
    auto const& onSignal = static_cast<TerminationSignals*>(self)->m_onSignal;
    if (onSignal)
        onSignal();
    // Kept, so that a second signal while the program ends is taken the same way, not by the default
    // action.
    return G_SOURCE_CONTINUE;
}

} // namespace framework::toolkit::gtk
