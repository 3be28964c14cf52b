#include "toolkit/gtk/EngineThreadSignal.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace framework::toolkit::gtk {

namespace {

// The engine's variable, read once when its threading starts.
constexpr char kEngineSignalVariable[] = "JSC_SIGNAL_FOR_GC";
// What the engine takes when nothing is chosen.
constexpr int kEngineDefaultSignal = SIGUSR1;

} // namespace

int ChooseEngineThreadSignal() {
    if (char const* chosen = std::getenv(kEngineSignalVariable)) {
        int value = 0;
        return std::sscanf(chosen, "%d", &value) == 1 ? value : kEngineDefaultSignal;
    }
    // A few above the first real-time signal, clear of any that a library might take first.
    int const signal = SIGRTMIN + 4;
    setenv(kEngineSignalVariable, std::to_string(signal).c_str(), 0);
    return signal;
}

} // namespace framework::toolkit::gtk
