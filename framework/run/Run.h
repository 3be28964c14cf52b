#pragma once

#include "runtime/Initialiser.h"
#include "runtime/Invoke.h"
#include "toolkit/Toolkit.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// The run of a program on the framework, in the order a process goes through it:
//   _RuntimeInit → _RuntimeRunInitialisers → _RuntimeCallMain(main routine) → _RuntimeFinalise → _RuntimeExit
// The main routine installs the exception helper (run/Dispatch.h), hands the late start-up to
// _RunFrameworkInitialization and runs the event loop with _RuntimeRun.
//
// The run stands on the toolkit: whoever starts the process chooses the toolkit with _RuntimeUseToolkit
// (GTK in the program, the recording stand-in in the tests), and each run makes its own from that choice.
namespace framework {

// The exit status of a run that ended normally, and of one that ended in the unhandled-exception report.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitAfterUnhandledException = 1;

// Makes the toolkit of one run.
using ToolkitFactory = std::unique_ptr<toolkit::Toolkit> (*)();

// Chooses the toolkit of the runs to come in this process; kept until chosen again. Without a choice, a run
// has no toolkit and _RunFrameworkInitialization raises RuntimeException saying so.
void _RuntimeUseToolkit(ToolkitFactory makeToolkit);

// Starts a run: makes fresh every piece of state an earlier run left (run/RunScoped.h), records the process
// arguments, the running executable's path and the main thread, and makes the chosen toolkit.
void _RuntimeInit(int argc, char** argv, char** envp, char** apple);

// The running executable's absolute path, as recorded by _RuntimeInit (from /proc/self/exe); "" when the
// system did not tell. Tests point it at an executable of their own making.
std::string const& _RuntimeExecutablePath();
void _RuntimeSetExecutablePath(std::string path);

// Performs the framework's initialisers, then `program`'s in order. The first exception an initialiser leaves
// stops the table and is kept pending for the main routine.
void _RuntimeRunInitialisers(std::span<Initialiser const> program);

// The exception left by an initialiser, taken once; nil when there is none.
Ref<RuntimeException> _RuntimeTakePendingException();

// Calls the program's main routine. Whatever escapes it (a report that itself raised) is written to
// standard error and ends the run with kExitAfterUnhandledException; the caller goes on to the finalisers.
void _RuntimeCallMain(void (*mainRoutine)());

void _RuntimeDeclareFrameworkVersion(double version);
double _RuntimeFrameworkVersion();

// Initialises the run's toolkit and keeps `lateStartup`, which the framework calls back on the main thread
// once the toolkit is ready, through the exception helper. Raises RuntimeException when no toolkit was
// chosen, or when the toolkit cannot start.
void _RunFrameworkInitialization(Routine lateStartup);

// Runs the event loop until the application ends.
void _RuntimeRun();

// Asks the event loop to end; the run's exit status is left as it is.
void _RuntimeQuit();
bool _RuntimeIsRunning();

void _RuntimeRegisterAppObject(Ref<Object> const& application);
Ref<Object> _GetAppObject();

// Registers a finaliser of the current run: something the run must do before it ends. Finalisers run in
// reverse order of registration. State that belongs to the run is a RunScoped (run/RunScoped.h) instead.
void _RuntimeAddFinaliser(std::function<void()> finaliser);
// Ends the run: the windows still open are closed and the run's temporary folder removed (each layer's
// RunScoped state finishes), the finalisers run, then the application object is released and the toolkit
// destroyed.
void _RuntimeFinalise();

// Gives the run's exit status.
int _RuntimeExit();

// The toolkit of the current run. Raises RuntimeException outside a run, or in a run without a toolkit.
toolkit::Toolkit& CurrentToolkit();

// What the registered application object takes from the toolkit: menu commands, appearance changes and the
// process's termination requests. Without a registered target a termination request ends the event loop.
class ToolkitEventTarget {
public:
    virtual void _HandleMenuCommand(std::string_view command) = 0;
    virtual void _HandleAppearanceChanged() = 0;
    virtual void _HandleTerminationRequest() = 0;

protected:
    ~ToolkitEventTarget() = default;
};

} // namespace framework
