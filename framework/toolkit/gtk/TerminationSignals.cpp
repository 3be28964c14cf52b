#include "toolkit/gtk/TerminationSignals.h"

#include <glib-unix.h>

#include <csignal>

namespace framework::toolkit::gtk {

namespace {

// How a service manager stops the program, how a terminal interrupts it, and how a closed terminal ends it.
constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};
static_assert(std::size(kTerminationSignals) == 3);

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal)
    : m_onSignal(std::move(onSignal)) {
    for (std::size_t index = 0; index < m_sources.size(); ++index)
        m_sources[index] = g_unix_signal_add(kTerminationSignals[index], on_signal, this);
}

TerminationSignals::~TerminationSignals() {
    for (auto source : m_sources) {
        if (source)
            g_source_remove(source);
    }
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
