#pragma once

namespace framework::toolkit::gtk {

// The signal with which the web engine's JavaScript core suspends and resumes its threads for garbage
// collection: SIGUSR1, unless the environment chooses another (JSC_SIGNAL_FOR_GC). The engine installs its
// own handler for it in this process when it starts, so that signal is the engine's, not ours to take.
int EngineThreadSignal();

} // namespace framework::toolkit::gtk
