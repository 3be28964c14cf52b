/*
 * Builds and throws the errors that the invoke layer's argument-count, argument-type and receiver
 * checks raise.
 */
#include "runtime/Invoke.h"

#include <string>

namespace framework::invoke_detail {

void RaiseArgumentMismatch(std::size_t index, char const* expected) {
    // `index` is zero-based, but messages number arguments from one, so index 0 reads "Argument 1
    // must be a text".
    throw InvalidArgumentException("Argument " + std::to_string(index + 1) + " must be " + expected);
}

void RaiseArgumentCount(std::size_t given, std::size_t expected) {
    throw InvalidArgumentException("Expected " + std::to_string(expected) + " arguments, got " +
                                   std::to_string(given));
}

void RaiseNilReceiver() {
    throw NilObjectException("The method was called on a nil object");
}

void RaiseWrongReceiver() {
    throw IllegalCastException("The method was called on an object of another class");
}

void RaiseWrongObject(std::size_t index) {
    throw IllegalCastException("Argument " + std::to_string(index + 1) + " is an object of another class");
}

} // namespace framework::invoke_detail
