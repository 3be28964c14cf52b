#pragma once

#include "runtime/Exceptions.h"
#include "runtime/FunctionRef.h"
#include "runtime/Invoke.h"
#include "toolkit/Toolkit.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// The run-time life cycle of a program on the framework, in the order a process goes through it:
//   _RuntimeInit → _RuntimeRunInitialisers → _RuntimeCallMain(main routine) → _RuntimeFinalise → _RuntimeExit
// The main routine installs the exception helper, hands the late start-up to _RunFrameworkInitialization
// and runs the event loop with _RuntimeRun.
namespace framework {

// One entry of the initialiser table; the program's entries are appended after the framework's own. An
// entry that gives a module value its start may name the finaliser that releases it when the run ends, so
// that no object of the run outlives it.
struct Initialiser {
    std::string_view name;
    void (*run)();
    void (*finalise)() = nullptr;
};

// The exit status of a run that ended normally, and of one that ended in the unhandled-exception report.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitAfterUnhandledException = 1;

// The number of the current run in this process, counted from 1 by _RuntimeInit; 0 before any run.
std::uint64_t _RuntimeRunNumber();

// Starts a run: records the process arguments, the running executable's path and the main thread and makes
// the toolkit. Any state of an earlier run in the same process has been cleared by its finalisers.
void _RuntimeInit(int argc, char** argv, char** envp, char** apple);

// The running executable's absolute path, as recorded by _RuntimeInit (from /proc/self/exe); "" when the
// system did not tell. Tests point it at an executable of their own making.
std::string const& _RuntimeExecutablePath();
void _RuntimeSetExecutablePath(std::string path);

// Performs the framework's initialisers, then `program`'s in order. The first exception an initialiser
// leaves stops the table and is kept pending for the main routine.
void _RuntimeRunInitialisers(std::span<Initialiser const> program);

// The exception left by an initialiser, taken once; nil when there is none.
Ref<RuntimeException> _RuntimeTakePendingException();

// Calls the program's main routine. Whatever escapes it (a report that itself raised) is written to
// standard error and ends the run with kExitAfterUnhandledException; the caller goes on to the finalisers.
void _RuntimeCallMain(void (*mainRoutine)());

// Installs the routine through which every toolkit callback enters framework and program code. It has the
// shape of _CallFunctionWithExceptionHandling: ( Ptr, Ptr ) as Object.
void _RuntimeSetExceptionHelper(Routine helper);

// Calls `function(argument)` and gives the framework exception it raised, or nil. Any other exception
// passes on.
Ref<Object> _CallFunctionWithExceptionHandling(void* function, void* argument);

void _RuntimeDeclareFrameworkVersion(double version);
double _RuntimeFrameworkVersion();

// The unhandled-exception report: one line on standard error naming the exception's class, its message
// and where it was raised (`context`), then the application ends and the run's exit status becomes
// kExitAfterUnhandledException.
void _UnhandledException(std::exception_ptr exception, std::string_view context);

// Initialises the framework (the toolkit) and keeps `lateStartup`, which the framework calls back on the
// main thread once the toolkit is ready, through the exception helper.
void _RunFrameworkInitialization(Routine lateStartup);

// Runs the event loop until the application ends.
void _RuntimeRun();

// Asks the event loop to end; the run's exit status is left as it is.
void _RuntimeQuit();
bool _RuntimeIsRunning();

void _RuntimeRegisterAppObject(Ref<Object> const& application);
Ref<Object> _GetAppObject();

// What a finaliser needs: the toolkit (the usual end of a run), or nothing of it, so that it can run when
// the display went away too.
enum class FinaliserNeeds { Toolkit, Nothing };

// Registers a finaliser of the current run; finalisers run in reverse order of registration.
void _RuntimeAddFinaliser(std::function<void()> finaliser, FinaliserNeeds needs = FinaliserNeeds::Toolkit);
void _RuntimeFinalise();
// Runs, and drops, the finalisers that need nothing of the toolkit, as _RuntimeFinalise would: for a run
// that ends without its toolkit.
void _RuntimeFinaliseWithoutToolkit();

// Ends the run and gives its exit status.
int _RuntimeExit();

// The answer to "does `object` implement `event`?". With `programClass` true, `className` is the short
// name of one of the program's classes and the answer comes from that class's handler table; otherwise
// from the handler tables of the object's own class chain.
bool _RuntimeIsEventHandled(Object const* object, char const* className, char const* event,
                            bool programClass);

// Tells the operator, in one line on standard error after the program's name, what the framework did about
// a fault the program cannot see (a page it could not read, a web process that ended). The program itself
// logs nothing.
void ReportToOperator(std::string_view message);

// The toolkit of the current run, made by _RuntimeInit (or on first use, outside a run).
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

// A callable that names a place for the report.
template <class Describe>
concept DescribesContext = std::is_invocable_r_v<std::string, Describe&>;

// Names where a toolkit callback entered framework code, for the unhandled-exception report: a fixed text,
// or a callable that builds the text. The gate builds it only when something was raised, inside its guard,
// so that building it costs nothing on the usual path and a failure to build it is caught like any other.
class DispatchContext {
public:
    DispatchContext(char const* text) noexcept
        : m_text(text ? text : "") {}
    template <DescribesContext Describe>
    DispatchContext(Describe&& describe) noexcept
        : m_describe(describe) {}

    std::string Text() const { return m_describe ? (*m_describe)() : std::string(m_text); }

private:
    char const* m_text{""};
    std::optional<FunctionRef<std::string()>> m_describe;
};

// Enters framework and program code from a toolkit callback: runs `action` through the exception helper
// and hands whatever it raises to the unhandled-exception report with the text of `context`. Nothing
// escapes it, so no exception unwinds through the toolkit's C frames.
void DispatchFromToolkit(DispatchContext context, FunctionRef<void()> action) noexcept;

} // namespace framework
