#pragma once

#include "runtime/Object.h"

#include <string_view>

namespace framework {

// Applies a settings list to `target`, entry by entry in list order. Each name is resolved, letter case
// aside, on the target's class or the nearest base class that declares it, and the property's declared
// type gives the value's width. A name that resolves on no class of the target, or a list that ends
// inside an entry, raises InvalidArgumentException naming the property and the entry's byte offset;
// nothing after it is read. A nil target raises NilObjectException.
void ApplySettingsList(Object* target, std::string_view list);

} // namespace framework
