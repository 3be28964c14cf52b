#pragma once

#include "runtime/ClassRecord.h"
#include "runtime/Exceptions.h"

#include <string>

namespace framework {

[[noreturn]] void RaiseIllegalCast(Object const& object, ClassRecord const& target);

// The class cast with a type test: the same object typed as T when its class record is T's or derives
// from it; nil stays nil; an object of another class raises IllegalCastException.
template <class T>
Ref<T> ClassCast(Ref<Object> const& object) {
    if (!object)
        return {};
    auto* typed = dynamic_cast<T*>(object.get());
    if (!typed || !object->GetClass().IsA(T::Record()))
        RaiseIllegalCast(*object, T::Record());
    return Ref<T>(typed);
}

} // namespace framework
