#pragma once

#include "runtime/Ref.h"

#include <cstdint>
#include <string>
#include <variant>

namespace framework {

// One argument or result of a call made through a class record, a delegate or an event: nothing, a
// boolean, an integer, a double, a text, an object or a raw pointer.
using Value = std::variant<std::monostate, bool, std::int64_t, double, std::string, Ref<Object>, void*>;

} // namespace framework
