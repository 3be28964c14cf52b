#pragma once

#include "runtime/Invoke.h"

#include <span>
#include <string_view>

namespace framework {

class Object;

// Raises `event` on an application or a window: calls the handler that the object's class record binds to
// it, holding the object for the call (the handler may drop the last other reference), and gives the
// handler's answer; nothing when none is bound. Main thread only.
Value RaiseClassEvent(Object& target, std::string_view event, std::span<Value const> args);

// True when a handler answered with the Boolean true, as CancelClosing does to keep what would close.
bool AnsweredTrue(Value const& answer);

} // namespace framework
