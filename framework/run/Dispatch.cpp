/*
 * Carries each toolkit callback into framework and program code and turns whatever it raises into
 * one line on standard error and the end of the run. DispatchFromToolkit passes the action to the
 * installed exception helper as a plain function and argument pair. It raises a returned exception
 * object again and hands it, with the context's text, to _UnhandledException.
 */
#include "run/Dispatch.h"

#include "run/FailPoints.h"
#include "run/RunState.h"

#include <string>

namespace framework {

namespace {

using run::Current;
using run::Describe;
using run::WriteLine;

// The helper sees only a function and a pointer; this thunk turns the pointer back into the
// FunctionRef that DispatchFromToolkit passed and calls it.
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

} // namespace

void ReportToOperator(std::string_view message) {
    WriteLine(Current().programName + ": " + std::string(message));
}

void _RuntimeSetExceptionHelper(Routine helper) {
    Current().exceptionHelper = helper;
}

Ref<Object> _CallFunctionWithExceptionHandling(void* function, void* argument) {
    auto* call = reinterpret_cast<void (*)(void*)>(function);
    try {
        call(argument);
        return {};
    } catch (RuntimeException const& raised) {
        return raised.Clone();
    }
}

void _UnhandledException(std::exception_ptr exception, std::string_view context) {
    fail::UnhandledExceptionReport.Pass();
    auto [name, message] = Describe(exception);
    std::string line = Current().programName + ": unhandled " + name + " in " + std::string(context);
    if (!message.empty())
        line += ": " + message;
    WriteLine(line);
    run::EndRunAfterFailure();
}

void DispatchFromToolkit(DispatchContext context, FunctionRef<void()> action) noexcept {
    std::exception_ptr raised;
    try {
        auto helper = Current().exceptionHelper;
        if (!helper) {
            action();
            return;
        }
        Value const args[] = {reinterpret_cast<void*>(&RunThunk),
                              const_cast<void*>(static_cast<void const*>(&action))};
        // args[0] and args[1] become the helper's `function` and `argument`; a RuntimeException it
        // returns is raised again here so that it reaches the same report path as any other
        // exception.
        Value result = helper(nullptr, std::span<Value const>(args, 2));
        auto const* object = std::get_if<Ref<Object>>(&result);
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
    // The report can itself raise, through its fail point or while building the line; that must
    // not leave this noexcept function, so a short fallback line is written and the run still ends
    // with the failure status.
    try {
        _UnhandledException(raised, ContextText(context));
    } catch (...) {
        auto [name, message] = Describe(std::current_exception());
        WriteLine(Current().programName + ": the unhandled-exception report failed: " + name + ": " +
                  message);
        run::EndRunAfterFailure();
    }
}

} // namespace framework
