#pragma once

namespace framework::toolkit::gtk {

// The signal with which the web engine's JavaScript core suspends and resumes its threads for garbage
// collection, in this process and in the web processes it starts. Left to itself the engine takes SIGUSR1
// and installs a handler that crashes when the signal comes from outside; so, unless the environment
// already chooses one (JSC_SIGNAL_FOR_GC), the engine is given a real-time signal that nothing outside
// sends, and SIGUSR1 is free to end the program as SIGTERM does. Must be called before the engine starts
// (its first web context); gives the engine's signal.
int ChooseEngineThreadSignal();

} // namespace framework::toolkit::gtk
