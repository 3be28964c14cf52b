/*
 * Holds the run's state and drives a run through its phases. _RuntimeInit resets the run-scoped
 * state, records the program and makes the chosen toolkit. _RuntimeRunInitialisers runs the
 * framework's initialisers and then the program's, and _RunFrameworkInitialization hands the
 * toolkit a client. _RuntimeRun enters the loop, and _RuntimeFinalise tears the run down.
 * RuntimeToolkitClient turns toolkit events into calls on the registered application object, each
 * through DispatchFromToolkit. Failures end as an exit status in the run state, which _RuntimeExit
 * gives.
 */
#include "run/Run.h"

#include "run/Dispatch.h"
#include "run/FailPoints.h"
#include "run/RunScoped.h"
#include "run/RunState.h"
#include "runtime/ClassRecord.h"
#include "runtime/MainThread.h"
#include "runtime/RuntimeClasses.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <typeinfo>

namespace framework {

namespace run {

RunState& Current() {
    static RunScoped<RunState> state;
    return *state;
}

// Classifies by rethrowing: a framework exception gives its class name and message, a standard one
// the implementation's type name and what(), anything else a fixed name and no message.
std::pair<std::string, std::string> Describe(std::exception_ptr exception) {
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

void WriteLine(std::string const& line) {
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
    // Flushed at once so that the line is out even when the process ends right after.
    std::fflush(stderr);
}

void EndRunAfterFailure() {
    // The status is set whether or not the loop runs; outside the loop only the status changes.
    Current().exitStatus = kExitAfterUnhandledException;
    if (Current().toolkit && Current().toolkit->IsRunning())
        Current().toolkit->Quit();
}

} // namespace run

namespace {

using run::Current;

ToolkitFactory& ChosenToolkit() {
    static ToolkitFactory chosen{nullptr};
    return chosen;
}

class RuntimeToolkitClient final : public toolkit::ToolkitClient {
public:
    void ToolkitReady() override;
    void MenuCommand(std::string_view command) override;
    void AppearanceChanged() override;
    void TerminationRequested() override;
    void DisplayLost(std::string_view display) override;
};

RuntimeToolkitClient& ToolkitClient() {
    static RuntimeToolkitClient client;
    return client;
}

std::string_view BaseName(char const* path) {
    std::string_view name = path ? path : "";
    auto slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

ToolkitEventTarget* EventTarget() {
    return dynamic_cast<ToolkitEventTarget*>(Current().application.get());
}

void RuntimeToolkitClient::ToolkitReady() {
    auto& state = Current();
    // The late start-up routine runs at most once per run state, however often the toolkit reports
    // ready; with no routine nothing happens.
    if (state.lateStartupCalled || !state.lateStartup)
        return;
    state.lateStartupCalled = true;
    DispatchFromToolkit("the start-up callback", [&] { state.lateStartup(nullptr, {}); });
}

void RuntimeToolkitClient::MenuCommand(std::string_view command) {
    // The context is a callable, so the command's text is built only when the action raised.
    if (auto* target = EventTarget())
        DispatchFromToolkit([&] { return "the menu command " + std::string(command); },
                            [&] { target->_HandleMenuCommand(command); });
}

void RuntimeToolkitClient::AppearanceChanged() {
    if (auto* target = EventTarget())
        DispatchFromToolkit("the appearance change", [&] { target->_HandleAppearanceChanged(); });
}

// With no application object to ask, a termination request quits at once.
void RuntimeToolkitClient::TerminationRequested() {
    if (auto* target = EventTarget())
        DispatchFromToolkit("the termination request", [&] { target->_HandleTerminationRequest(); });
    else
        _RuntimeQuit();
}

// Only the operator is told; the run-scoped state is finished without the toolkit, whose display
// is gone.
void RuntimeToolkitClient::DisplayLost(std::string_view display) {
    ReportToOperator("the display " + std::string(display) + " went away");
    FinishRunScopedStateWithoutToolkit();
}

// Stops at the first initialiser that raises and keeps the failure for
// _RuntimeTakePendingException. A standard exception is wrapped in a RuntimeException naming the
// initialiser; exceptions of any other kind leave RunTable.
bool RunTable(std::span<Initialiser const> table) {
    for (auto const& entry : table) {
        try {
            fail::Initialiser.Pass();
            entry.run();
        } catch (RuntimeException const& raised) {
            Current().pendingException = raised.Clone();
            return false;
        } catch (std::exception const& raised) {
            Current().pendingException = make<RuntimeException>(
                std::string("initialiser ") + std::string(entry.name) + ": " + raised.what());
            return false;
        }
    }
    return true;
}

void ReportFinaliserFailure() {
    auto [name, message] = run::Describe(std::current_exception());
    run::WriteLine(Current().programName + ": a finaliser raised " + name + ": " + message);
}

} // namespace

void _RuntimeUseToolkit(ToolkitFactory makeToolkit) {
    ChosenToolkit() = makeToolkit;
}

void _RuntimeInit(int argc, char** argv, char** envp, char** apple) {
    (void)envp;
    (void)apple;
    // Run-scoped state is reset before anything is recorded, so nothing from an earlier run in the
    // process remains; BaseName turns "/opt/app/tool" into "tool".
    ResetRunScopedState();
    auto& state = Current();
    state.programName = argc > 0 ? std::string(BaseName(argv[0])) : "program";
    std::error_code error;
    // On Linux, /proc/self/exe links to the running executable; when it cannot be read the path
    // stays empty.
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    state.executablePath = error ? std::string() : executable.string();
    SetMainThreadToCurrent();
    // Without a chosen toolkit the state keeps none, and CurrentToolkit raises when called later.
    if (auto makeToolkit = ChosenToolkit())
        state.toolkit = makeToolkit();
}

std::string const& _RuntimeExecutablePath() {
    return Current().executablePath;
}

void _RuntimeSetExecutablePath(std::string path) {
    Current().executablePath = std::move(path);
}

void _RuntimeRunInitialisers(std::span<Initialiser const> program) {
    // Program initialisers run only when every framework class initialiser succeeded.
    if (RunTable(RuntimeClassInitialisers()))
        RunTable(program);
}

Ref<RuntimeException> _RuntimeTakePendingException() {
    // Takes the pending exception and leaves nil, so a second call gives nil.
    return std::exchange(Current().pendingException, nullptr);
}

void _RuntimeCallMain(void (*mainRoutine)()) {
    try {
        mainRoutine();
    } catch (...) {
        auto [name, message] = run::Describe(std::current_exception());
        run::WriteLine(Current().programName + ": the unhandled-exception report failed: " + name + ": " +
                       message);
        Current().exitStatus = kExitAfterUnhandledException;
    }
}

void _RuntimeDeclareFrameworkVersion(double version) {
    Current().frameworkVersion = version;
}

double _RuntimeFrameworkVersion() {
    return Current().frameworkVersion;
}

void _RunFrameworkInitialization(Routine lateStartup) {
    fail::FrameworkInitialization.Pass();
    auto& state = Current();
    state.lateStartup = lateStartup;
    CurrentToolkit().Initialise(ToolkitClient());
}

void _RuntimeRun() {
    CurrentToolkit().Run();
}

void _RuntimeQuit() {
    if (Current().toolkit)
        Current().toolkit->Quit();
}

bool _RuntimeIsRunning() {
    return Current().toolkit && Current().toolkit->IsRunning();
}

void _RuntimeRegisterAppObject(Ref<Object> const& application) {
    fail::RegisterAppObject.Pass();
    Current().application = application;
}

Ref<Object> _GetAppObject() {
    return Current().application;
}

void _RuntimeAddFinaliser(std::function<void()> finaliser) {
    Current().finalisers.push_back(std::move(finaliser));
}

void _RuntimeFinalise() {
    auto& state = Current();
    // The state the layers above keep for the run finishes first (the windows still open close), then the
    // finalisers run, most of them registered as the run started.
    try {
        FinishRunScopedState();
    } catch (...) {
        ReportFinaliserFailure();
    }
    // A finaliser may register another (closing a window releases controls that clean up); run until none
    // are left, newest first.
    while (!state.finalisers.empty()) {
        // Moved out and popped before it is called, so a finaliser that registers another does not
        // disturb the one running. With [a, b] where b adds c, the order is b, c, a.
        auto finaliser = std::move(state.finalisers.back());
        state.finalisers.pop_back();
        try {
            finaliser();
        } catch (...) {
            ReportFinaliserFailure();
        }
    }
    state.LetGo();
}

int _RuntimeExit() {
    return Current().exitStatus;
}

toolkit::Toolkit& CurrentToolkit() {
    auto& toolkit = Current().toolkit;
    if (!toolkit)
        throw RuntimeException("There is no toolkit: no run has started, or none was chosen for it");
    return *toolkit;
}

} // namespace framework
