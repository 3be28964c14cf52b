#pragma once

#include "runtime/FunctionRef.h"
#include "runtime/Invoke.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// The gate between the toolkit's callbacks and framework or program code, and the unhandled-exception
// report that whatever passes the gate raised ends in.
namespace framework {

// Installs the routine through which every toolkit callback enters framework and program code. It has the
// shape of _CallFunctionWithExceptionHandling: ( Ptr, Ptr ) as Object.
void _RuntimeSetExceptionHelper(Routine helper);

// Calls `function(argument)` and gives the framework exception it raised, or nil. Any other exception
// passes on.
Ref<Object> _CallFunctionWithExceptionHandling(void* function, void* argument);

// The unhandled-exception report: one line on standard error naming the exception's class, its message
// and where it was raised (`context`), then the application ends and the run's exit status becomes
// kExitAfterUnhandledException.
void _UnhandledException(std::exception_ptr exception, std::string_view context);

// Tells the operator, in one line on standard error after the program's name, what the framework did about
// a fault the program cannot see (a page it could not read, a web process that ended). The program itself
// logs nothing.
void ReportToOperator(std::string_view message);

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
