/*
 * Lists the run-time layer's own classes as a constant initialiser table, in which each entry
 * builds one class's record through its Record call. RuntimeClassInitialisers exposes the table as
 * a span.
 */
#include "runtime/RuntimeClasses.h"

#include "runtime/Delegate.h"
#include "runtime/Exceptions.h"

namespace framework {

namespace {

// No entry names a finaliser, so running this table registers none.
constexpr Initialiser kRuntimeClasses[] = {
    {"Object", [] { Object::Record(); }},
    {"RuntimeException", [] { RuntimeException::Record(); }},
    {"NilObjectException", [] { NilObjectException::Record(); }},
    {"IOException", [] { IOException::Record(); }},
    {"ThreadAccessingUIException", [] { ThreadAccessingUIException::Record(); }},
    {"IllegalCastException", [] { IllegalCastException::Record(); }},
    {"InvalidArgumentException", [] { InvalidArgumentException::Record(); }},
    {"UnsupportedOperationException", [] { UnsupportedOperationException::Record(); }},
    {"Delegate", [] { Delegate::Record(); }},
};

} // namespace

std::span<Initialiser const> RuntimeClassInitialisers() {
    return kRuntimeClasses;
}

} // namespace framework
