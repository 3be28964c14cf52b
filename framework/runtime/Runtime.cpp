/*
 * Keeps everything one program run needs in a single RunState and takes it through the run's life
 * cycle. _RuntimeInit resets the state and makes the toolkit. The initialiser tables may leave one
 * pending exception, and the main routine keeps the late start-up and starts the toolkit with
 * RuntimeToolkitClient as its client. The client's reports that enter application code go through
 * DispatchFromToolkit, which turns whatever was raised into one line on standard error, the
 * failure exit status and a Quit of the event loop. At the end, finalisers run newest first and
 * _RuntimeExit gives the status.
 */
#include "runtime/Runtime.h"

#include "runtime/ClassRecord.h"
#include "runtime/FailPoints.h"
#include "runtime/MainThread.h"
#include "runtime/RuntimeClasses.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

namespace framework {

namespace {

class RuntimeToolkitClient final : public toolkit::ToolkitClient {
public:
    void ToolkitReady() override;
    void MenuCommand(std::string_view command) override;
    void AppearanceChanged() override;
    void TerminationRequested() override;
    void DisplayLost(std::string_view display) override;
};

// Pairs a finaliser with what it needs, so that _RuntimeFinaliseWithoutToolkit can pick out the
// ones that need nothing of the toolkit.
struct Finaliser {
    std::function<void()> run;
    FinaliserNeeds needs;
};

// Everything one run keeps, from _RuntimeInit to _RuntimeExit.
struct RunState {
    std::string programName{"program"};
    std::string executablePath;
    std::uint64_t runNumber{0};
    Ref<RuntimeException> pendingException;
    Routine exceptionHelper{nullptr};
    double frameworkVersion{0};
    Routine lateStartup{nullptr};
    bool lateStartupCalled{false};
    Ref<Object> application;
    std::vector<Finaliser> finalisers;
    int exitStatus{kExitNormal};
    std::unique_ptr<toolkit::Toolkit> toolkit;
    RuntimeToolkitClient toolkitClient;
};

// A function-local static, built on first use by whichever of these functions comes first,
// including CurrentToolkit outside a run.
RunState& State() {
    static RunState state;
    return state;
}

// Only '/' separates: "/opt/app/bin/viewer" gives "viewer", a path without a slash comes back
// whole, and null gives "".
std::string_view BaseName(char const* path) {
    std::string_view name = path ? path : "";
    auto slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// The class name and message of whatever was raised.
std::pair<std::string, std::string> Describe(std::exception_ptr exception) {
    // Rethrowing recovers the raised type: framework exceptions give their recorded class name,
    // standard ones their implementation-defined typeid name, and anything else a fixed label with
    // an empty message.
    try {
        std::rethrow_exception(exception);
    } catch (RuntimeException const& raised) {
        return {std::string(raised.GetClass().Name()), raised.Message()};
    } catch (std::exception const& raised) {
        return {typeid(raised).name(), raised.what()};
    } catch (...) {
        return {"unknown exception", ""};
    }
}

// Flushed at once, so the line is out even when the process ends right after, as it does after
// DisplayLost.
void WriteLine(std::string const& line) {
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// Quits only a loop that is running, so a failure outside the event loop leaves no Quit behind for
// a later Run to honour.
void EndRunAfterFailure() {
    State().exitStatus = kExitAfterUnhandledException;
    if (State().toolkit && State().toolkit->IsRunning())
        State().toolkit->Quit();
}

// The function the exception helper calls; `action` points at the FunctionRef on
// DispatchFromToolkit's stack and is valid only during that call.
void RunThunk(void* action) {
    (*static_cast<FunctionRef<void()> const*>(action))();
}

// The context's text. When building it raises, the report still goes out, naming the exception that left
// the action and saying that the place could not be named.
std::string ContextText(DispatchContext const& context) {
    try {
        return context.Text();
    } catch (...) {
        auto [name, message] = Describe(std::current_exception());
        return "a toolkit callback that could not be named (" + name +
               (message.empty() ? "" : ": " + message) + ")";
    }
}

void RuntimeToolkitClient::ToolkitReady() {
    auto& state = State();
    // The start-up callback runs at most once per run, and not at all when no lateStartup was
    // kept.
    if (state.lateStartupCalled || !state.lateStartup)
        return;
    // Marked before the call, so a ToolkitReady reported while the callback runs finds it already
    // called.
    state.lateStartupCalled = true;
    DispatchFromToolkit("the start-up callback", [&] { state.lateStartup(nullptr, {}); });
}

void RuntimeToolkitClient::MenuCommand(std::string_view command) {
    // A null application, or one that is not a ToolkitEventTarget, drops the command without a
    // report.
    auto* target = dynamic_cast<ToolkitEventTarget*>(State().application.get());
    if (target)
        DispatchFromToolkit([&] { return "the menu command " + std::string(command); },
                            [&] { target->_HandleMenuCommand(command); });
}

void RuntimeToolkitClient::AppearanceChanged() {
    auto* target = dynamic_cast<ToolkitEventTarget*>(State().application.get());
    if (target)
        DispatchFromToolkit("the appearance change", [&] { target->_HandleAppearanceChanged(); });
}

void RuntimeToolkitClient::TerminationRequested() {
    auto* target = dynamic_cast<ToolkitEventTarget*>(State().application.get());
    if (target)
        DispatchFromToolkit("the termination request", [&] { target->_HandleTerminationRequest(); });
    else
        _RuntimeQuit();
}

void RuntimeToolkitClient::DisplayLost(std::string_view display) {
    ReportToOperator("the display " + std::string(display) + " went away");
    // Calls nothing of the toolkit: the toolkit ends the process with status 1 as soon as this
    // returns.
    _RuntimeFinaliseWithoutToolkit();
}

} // namespace

void ReportToOperator(std::string_view message) {
    WriteLine(State().programName + ": " + std::string(message));
}

namespace {

// Stops at the first entry that raises. A failing entry's finaliser is never registered, because
// registration follows run, while earlier entries keep theirs. Exceptions of other kinds pass on.
bool RunTable(std::span<Initialiser const> table) {
    for (auto const& entry : table) {
        try {
            fail::Initialiser.Pass();
            entry.run();
            if (entry.finalise)
                _RuntimeAddFinaliser(entry.finalise);
        } catch (RuntimeException const& raised) {
            State().pendingException = raised.Clone();
            return false;
        } catch (std::exception const& raised) {
            // A standard exception is wrapped with the entry's name, as in "initialiser Fonts:
            // bad_alloc".
            State().pendingException = make<RuntimeException>(std::string("initialiser ") +
                                                              std::string(entry.name) + ": " + raised.what());
            return false;
        }
    }
    return true;
}

} // namespace

void _RuntimeInit(int argc, char** argv, char** envp, char** apple) {
    (void)envp;
    (void)apple;
    // Resets every per-run field. runNumber keeps counting across runs, and the toolkit is
    // replaced below, which destroys any toolkit an earlier run left.
    auto& state = State();
    state.pendingException = nullptr;
    state.exceptionHelper = nullptr;
    state.frameworkVersion = 0;
    state.lateStartup = nullptr;
    state.lateStartupCalled = false;
    state.application = nullptr;
    state.finalisers.clear();
    state.exitStatus = kExitNormal;
    ++state.runNumber;
    state.programName = argc > 0 ? std::string(BaseName(argv[0])) : "program";
    std::error_code error;
    // The error_code overload makes a missing /proc give "" instead of raising.
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    state.executablePath = error ? std::string() : executable.string();
    SetMainThreadToCurrent();
    state.toolkit = toolkit::MakeToolkit();
}

std::uint64_t _RuntimeRunNumber() {
    return State().runNumber;
}

std::string const& _RuntimeExecutablePath() {
    return State().executablePath;
}

void _RuntimeSetExecutablePath(std::string path) {
    State().executablePath = std::move(path);
}

void _RuntimeRunInitialisers(std::span<Initialiser const> program) {
    // The program's table runs only when every framework entry succeeded.
    if (RunTable(RuntimeClassInitialisers()))
        RunTable(program);
}

Ref<RuntimeException> _RuntimeTakePendingException() {
    return std::exchange(State().pendingException, nullptr);
}

// Anything escaping the main routine is treated as a report that itself failed. It sets the status
// but quits nothing.
void _RuntimeCallMain(void (*mainRoutine)()) {
    try {
        mainRoutine();
    } catch (...) {
        auto [name, message] = Describe(std::current_exception());
        WriteLine(State().programName + ": the unhandled-exception report failed: " + name + ": " + message);
        State().exitStatus = kExitAfterUnhandledException;
    }
}

void _RuntimeSetExceptionHelper(Routine helper) {
    State().exceptionHelper = helper;
}

// Returns nil when the call returns normally; exceptions that are not RuntimeException propagate
// to the caller.
Ref<Object> _CallFunctionWithExceptionHandling(void* function, void* argument) {
    auto* call = reinterpret_cast<void (*)(void*)>(function);
    try {
        call(argument);
        return {};
    } catch (RuntimeException const& raised) {
        return raised.Clone();
    }
}

void _RuntimeDeclareFrameworkVersion(double version) {
    State().frameworkVersion = version;
}

double _RuntimeFrameworkVersion() {
    return State().frameworkVersion;
}

// For example "viewer: unhandled IOException in the menu command Open: not found"; the ": message"
// part is left out when the message is empty.
void _UnhandledException(std::exception_ptr exception, std::string_view context) {
    fail::UnhandledExceptionReport.Pass();
    auto [name, message] = Describe(exception);
    std::string line = State().programName + ": unhandled " + name + " in " + std::string(context);
    if (!message.empty())
        line += ": " + message;
    WriteLine(line);
    EndRunAfterFailure();
}

void _RunFrameworkInitialization(Routine lateStartup) {
    fail::FrameworkInitialization.Pass();
    auto& state = State();
    // Stored before Initialise, so a ToolkitReady reported from then on finds it.
    state.lateStartup = lateStartup;
    CurrentToolkit().Initialise(state.toolkitClient);
}

void _RuntimeRun() {
    CurrentToolkit().Run();
}

void _RuntimeQuit() {
    if (State().toolkit)
        State().toolkit->Quit();
}

bool _RuntimeIsRunning() {
    return State().toolkit && State().toolkit->IsRunning();
}

void _RuntimeRegisterAppObject(Ref<Object> const& application) {
    fail::RegisterAppObject.Pass();
    State().application = application;
}

Ref<Object> _GetAppObject() {
    return State().application;
}

void _RuntimeAddFinaliser(std::function<void()> finaliser, FinaliserNeeds needs) {
    State().finalisers.push_back({.run = std::move(finaliser), .needs = needs});
}

namespace {

void RunFinaliser(std::function<void()> const& finaliser) {
    try {
        finaliser();
    } catch (...) {
        auto [name, message] = Describe(std::current_exception());
        WriteLine(State().programName + ": a finaliser raised " + name + ": " + message);
    }
}

} // namespace

void _RuntimeFinalise() {
    auto& state = State();
    // A finaliser may register another (closing a window releases controls that clean up); run until none
    // are left, newest first.
    while (!state.finalisers.empty()) {
        // Moved out and popped before running, so a finaliser that registers another cannot
        // invalidate the one being run when the vector grows.
        auto finaliser = std::move(state.finalisers.back());
        state.finalisers.pop_back();
        RunFinaliser(finaliser.run);
    }
    state.application = nullptr;
    state.pendingException = nullptr;
    // Destroyed last, because finalisers may still use the toolkit.
    state.toolkit.reset();
}

void _RuntimeFinaliseWithoutToolkit() {
    auto& finalisers = State().finalisers;
    // Counts down from size-1 to 0 without unsigned underflow. Erasing at `index` only shifts
    // entries already visited, so lower indices stay valid.
    for (auto index = finalisers.size(); index-- > 0;) {
        if (finalisers[index].needs != FinaliserNeeds::Nothing)
            continue;
        auto finaliser = std::move(finalisers[index].run);
        finalisers.erase(finalisers.begin() + static_cast<std::ptrdiff_t>(index));
        RunFinaliser(finaliser);
    }
}

int _RuntimeExit() {
    return State().exitStatus;
}

toolkit::Toolkit& CurrentToolkit() {
    auto& state = State();
    if (!state.toolkit)
        state.toolkit = toolkit::MakeToolkit();
    return *state.toolkit;
}

bool _RuntimeIsEventHandled(Object const* object, char const* className, char const* event,
                            bool programClass) {
    if (programClass) {
        // A null className is looked up as "", and a null event always answers false.
        auto const* record = ClassRecord::FindProgramClass(className ? className : "");
        return record && event && record->HandlerFor(event) != nullptr;
    }
    return object && event && object->GetClass().HandlerFor(event) != nullptr;
}

void DispatchFromToolkit(DispatchContext context, FunctionRef<void()> action) noexcept {
    std::exception_ptr raised;
    try {
        // Without a helper the action runs directly, and the outer catch takes what it raises.
        auto helper = State().exceptionHelper;
        if (!helper) {
            action();
            return;
        }
        // The helper gets RunThunk and the action's address as two pointer Values and calls one
        // with the other.
        Value const args[] = {reinterpret_cast<void*>(&RunThunk),
                              const_cast<void*>(static_cast<void const*>(&action))};
        Value result = helper(nullptr, std::span<Value const>(args, 2));
        auto const* object = std::get_if<Ref<Object>>(&result);
        // A RuntimeException returned by the helper is raised again to capture it as an
        // exception_ptr; any other result counts as success.
        if (auto* exception = object ? dynamic_cast<RuntimeException*>(object->get()) : nullptr) {
            try {
                exception->Raise();
            } catch (...) {
                raised = std::current_exception();
            }
        }
    } catch (...) {
        // Not one of the framework's exceptions: it must not unwind into the toolkit either.
        raised = std::current_exception();
    }
    if (!raised)
        return;
    try {
        // The context text is built here, inside the guard, so a failure to build it is caught
        // below.
        _UnhandledException(raised, ContextText(context));
    } catch (...) {
        // When the report itself raises, a fallback line goes out and the run ends the same way.
        auto [name, message] = Describe(std::current_exception());
        WriteLine(State().programName + ": the unhandled-exception report failed: " + name + ": " + message);
        EndRunAfterFailure();
    }
}

} // namespace framework
