/*
 * Raises an event on an object through the handler its class record binds to the event name, and
 * reads a handler's Boolean answer.
 */
#include "desktop/ClassEvents.h"

#include "runtime/ClassRecord.h"
#include "runtime/MainThread.h"

namespace framework {

Value RaiseClassEvent(Object& target, std::string_view event, std::span<Value const> args) {
    RequireMainThread();
    Routine handler = target.GetClass().HandlerFor(event);
    if (!handler)
        return {};
    Ref<Object> held(&target);
    return handler(&target, args);
}

bool AnsweredTrue(Value const& answer) {
    // No answer, or an answer of any other type, counts as false.
    auto const* flag = std::get_if<bool>(&answer);
    return flag && *flag;
}

} // namespace framework
