/*
 * Turns ordinary C++ member and free functions into Routine entries that take a receiver and a
 * span of values. CallMember and CallRoutine hand the function to CallOn or CallFree according to
 * its type. CallOn first checks the receiver's class. Apply then checks the argument count,
 * converts each value with FromValue, calls the function and wraps its result with ToValue. Every
 * mismatch raises through the out-of-line helpers, which number arguments from one.
 */
#pragma once

#include "runtime/Exceptions.h"
#include "runtime/SharedText.h"
#include "runtime/Value.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace framework {

// The uniform entry through which class records, delegates and events call a method or a module routine:
// the receiver (nil for a module routine) and the arguments as values.
using Routine = Value (*)(Object* self, std::span<Value const> args);

namespace invoke_detail {

// Recognises Ref<T> argument and result types and exposes T for the downcast.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

[[noreturn]] void RaiseArgumentMismatch(std::size_t index, char const* expected);
[[noreturn]] void RaiseArgumentCount(std::size_t given, std::size_t expected);
[[noreturn]] void RaiseNilReceiver();
[[noreturn]] void RaiseWrongReceiver();
[[noreturn]] void RaiseWrongObject(std::size_t index);

template <class T>
T FromValue(Value const& value, std::size_t index) {
    using Plain = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<Plain, Value>) {
        return value;
    } else if constexpr (IsRef<Plain>::value) {
        using Target = typename IsRef<Plain>::Target;
        // A nil value gives an empty Ref of any target class.
        if (std::holds_alternative<std::monostate>(value))
            return {};
        auto const* object = std::get_if<Ref<Object>>(&value);
        if (!object)
            RaiseArgumentMismatch(index, "an object");
        // An object slot that holds a null reference also gives an empty Ref.
        if (!*object)
            return {};
        // The cast checks the object's actual class, so an object of another class raises
        // IllegalCastException rather than an argument mismatch.
        auto* typed = dynamic_cast<Target*>(object->get());
        if (!typed)
            RaiseWrongObject(index);
        return Ref<Target>(typed);
    } else if constexpr (std::is_same_v<Plain, std::string> || std::is_same_v<Plain, std::string_view> ||
                         std::is_same_v<Plain, SharedText>) {
        // Text accepts a string value or nil, which gives empty text; a string_view refers into
        // the value's own string and so lasts only as long as `args`.
        if (auto const* text = std::get_if<std::string>(&value))
            return Plain(*text);
        if (std::holds_alternative<std::monostate>(value))
            return {};
        RaiseArgumentMismatch(index, "a text");
    } else if constexpr (std::is_same_v<Plain, bool>) {
        if (auto const* flag = std::get_if<bool>(&value))
            return *flag;
        RaiseArgumentMismatch(index, "a boolean");
    } else if constexpr (std::is_integral_v<Plain>) {
        // Bool was taken above, so this covers every other integral type; it is narrowed by
        // static_cast with no range check, so 300 given to a uint8_t parameter arrives as 44.
        if (auto const* number = std::get_if<std::int64_t>(&value))
            return static_cast<Plain>(*number);
        RaiseArgumentMismatch(index, "an integer");
    } else if constexpr (std::is_floating_point_v<Plain>) {
        if (auto const* number = std::get_if<double>(&value))
            return static_cast<Plain>(*number);
        RaiseArgumentMismatch(index, "a double");
    } else if constexpr (std::is_pointer_v<Plain>) {
        // Pointers travel as void*, and nil gives a null pointer.
        if (auto const* pointer = std::get_if<void*>(&value))
            return reinterpret_cast<Plain>(*pointer);
        if (std::holds_alternative<std::monostate>(value))
            return nullptr;
        RaiseArgumentMismatch(index, "a pointer");
    } else {
        // Depends on Plain, so it fails only when instantiated for an unsupported type, which
        // makes that a compile error.
        static_assert(sizeof(Plain) == 0, "no value conversion for this argument type");
    }
}

template <class T>
Value ToValue(T&& result) {
    using Plain = std::remove_cvref_t<T>;
    // The inverse of FromValue: Ref results widen to Ref<Object>, other integers to int64 and
    // floating types to double.
    if constexpr (IsRef<Plain>::value)
        return Ref<Object>(result);
    else if constexpr (std::is_same_v<Plain, bool> || std::is_same_v<Plain, std::string>)
        return Value(std::forward<T>(result));
    else if constexpr (std::is_integral_v<Plain>)
        return static_cast<std::int64_t>(result);
    else if constexpr (std::is_floating_point_v<Plain>)
        return static_cast<double>(result);
    else if constexpr (std::is_pointer_v<Plain>)
        return reinterpret_cast<void*>(result);
    else
        static_assert(sizeof(Plain) == 0, "no value conversion for this result type");
}

// Carries the result and parameter types, so Apply can deduce them apart from the callable's own
// type.
template <class Result, class... Args>
struct Signature {};

template <class Result, class... Args, class Callable>
Value Apply(Signature<Result, Args...>, Callable&& callable, std::span<Value const> args) {
    // Checked before any conversion, so a two-parameter function given three values raises
    // "Expected 2 arguments, got 3".
    if (args.size() != sizeof...(Args))
        RaiseArgumentCount(args.size(), sizeof...(Args));
    return [&]<std::size_t... I>(std::index_sequence<I...>)->Value {
        // A void function gives a nil value.
        if constexpr (std::is_void_v<Result>) {
            callable(FromValue<std::remove_cvref_t<Args>>(args[I], I)...);
            return {};
        } else {
            return ToValue(callable(FromValue<std::remove_cvref_t<Args>>(args[I], I)...));
        }
    }
    (std::index_sequence_for<Args...>{});
}

// A nil receiver raises NilObjectException, and a receiver that is not of class C raises
// IllegalCastException.
template <class C>
C& Receiver(Object* self) {
    if (!self)
        RaiseNilReceiver();
    auto* typed = dynamic_cast<C*>(self);
    if (!typed)
        RaiseWrongReceiver();
    return *typed;
}

template <class C, class R, class... A>
Value CallOn(R (C::*method)(A...), Object* self, std::span<Value const> args) {
    C& receiver = Receiver<C>(self);
    // The lambda calls the member on the checked receiver, so Apply sees only the parameter list.
    return Apply(
        Signature<R, A...>{}, [&](A... a) -> R { return (receiver.*method)(a...); }, args);
}

// The overload for const methods, which calls through a const reference.
template <class C, class R, class... A>
Value CallOn(R (C::*method)(A...) const, Object* self, std::span<Value const> args) {
    C const& receiver = Receiver<C>(self);
    return Apply(
        Signature<R, A...>{}, [&](A... a) -> R { return (receiver.*method)(a...); }, args);
}

template <class R, class... A>
Value CallFree(R (*function)(A...), std::span<Value const> args) {
    return Apply(Signature<R, A...>{}, function, args);
}

} // namespace invoke_detail

// The routine that calls the member function Method on the receiver.
template <auto Method>
Value CallMember(Object* self, std::span<Value const> args) {
    return invoke_detail::CallOn(Method, self, args);
}

// The routine that calls the free function Function; the receiver is ignored.
template <auto Function>
Value CallRoutine(Object*, std::span<Value const> args) {
    // The receiver is ignored, so a module routine accepts any self, nil included.
    return invoke_detail::CallFree(Function, args);
}

} // namespace framework
