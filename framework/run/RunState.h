#pragma once

#include "run/Run.h"
#include "runtime/Exceptions.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What one run keeps, shared by the run's life cycle (Run.cpp) and its gate (Dispatch.cpp); nothing above
// the run sees it.
namespace framework::run {

struct RunState {
    // First, so that it goes last: everything else of the run may still hold peers of it.
    std::unique_ptr<toolkit::Toolkit> toolkit;
    std::string programName{"program"};
    std::string executablePath;
    Ref<RuntimeException> pendingException;
    Routine exceptionHelper{nullptr};
    double frameworkVersion{0};
    Routine lateStartup{nullptr};
    bool lateStartupCalled{false};
    Ref<Object> application;
    std::vector<std::function<void()>> finalisers;
    int exitStatus{kExitNormal};

    // The last step of a run's end, after the finalisers: what the run holds goes, the toolkit last; the exit
    // status and the rest stay readable until the next run starts.
    void LetGo() {
        application = nullptr;
        pendingException = nullptr;
        toolkit.reset();
    }
};

// The state of the current run, made fresh when a run starts (run/RunScoped.h).
RunState& Current();

// The class name and message of whatever was raised.
std::pair<std::string, std::string> Describe(std::exception_ptr exception);

// Writes `line` and a line end to standard error at once.
void WriteLine(std::string const& line);

// Ends the event loop and sets the run's exit status to kExitAfterUnhandledException.
void EndRunAfterFailure();

} // namespace framework::run
