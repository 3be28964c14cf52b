#include "toolkit/gtk/EngineThreadSignal.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace framework::toolkit::gtk {

namespace {

// The engine's variable, read once when its threading starts. Choosing another signal through it is no
// way out: the engine's option parser then reports the variable as an unknown option in every process.
constexpr char kEngineSignalVariable[] = "JSC_SIGNAL_FOR_GC";
constexpr int kEngineDefaultSignal = SIGUSR1;

} // namespace

int EngineThreadSignal() {
    int value = 0;
    char const* chosen = std::getenv(kEngineSignalVariable);
    return chosen && std::sscanf(chosen, "%d", &value) == 1 ? value : kEngineDefaultSignal;
}

} // namespace framework::toolkit::gtk
