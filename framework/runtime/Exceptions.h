#pragma once

#include "runtime/Ref.h"

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace framework {

// The root of the framework's exceptions. They are objects with a class record, a message and an error
// number, and they are thrown and caught as C++ exceptions. Where the framework has to keep one (a pending
// exception, the exception helper's result) it keeps a counted copy made with Clone().
class RuntimeException : public Object, public std::exception {
public:
    explicit RuntimeException(std::string message = {}, std::int64_t errorNumber = 0);

    std::string const& Message() const noexcept { return m_message; }
    std::int64_t ErrorNumber() const noexcept { return m_errorNumber; }
    char const* what() const noexcept override { return m_message.c_str(); }

    virtual Ref<RuntimeException> Clone() const;
    [[noreturn]] virtual void Raise() const;

    static ClassRecord& Record();

private:
    std::string m_message;
    std::int64_t m_errorNumber;
};

// Gives each exception class its counted copy and its re-throw with the right dynamic type.
template <class Self, class Base>
class ExceptionOf : public Base {
public:
    explicit ExceptionOf(std::string message = {}, std::int64_t errorNumber = 0)
        : Base(std::move(message), errorNumber) {
        this->SetClass(Self::Record());
    }

    Ref<RuntimeException> Clone() const override { return make<Self>(static_cast<Self const&>(*this)); }
    [[noreturn]] void Raise() const override { throw static_cast<Self const&>(*this); }
};

// Using a missing (nil) object.
class NilObjectException final : public ExceptionOf<NilObjectException, RuntimeException> {
public:
    using ExceptionOf::ExceptionOf;
    static ClassRecord& Record();
};

// A failed read or write; ErrorNumber carries the system's error code.
class IOException final : public ExceptionOf<IOException, RuntimeException> {
public:
    using ExceptionOf::ExceptionOf;
    static ClassRecord& Record();
};

// A user-interface operation called from a thread other than the main (event) thread.
class ThreadAccessingUIException final : public ExceptionOf<ThreadAccessingUIException, RuntimeException> {
public:
    using ExceptionOf::ExceptionOf;
    static ClassRecord& Record();
};

// A class cast of an object that is not of the class cast to.
class IllegalCastException final : public ExceptionOf<IllegalCastException, RuntimeException> {
public:
    using ExceptionOf::ExceptionOf;
    static ClassRecord& Record();
};

// An argument that the called operation cannot take: a wrong argument type, an unknown name, a
// malformed settings list.
class InvalidArgumentException final : public ExceptionOf<InvalidArgumentException, RuntimeException> {
public:
    using ExceptionOf::ExceptionOf;
    static ClassRecord& Record();
};

// An operation that the platform does not offer.
class UnsupportedOperationException final
    : public ExceptionOf<UnsupportedOperationException, RuntimeException> {
public:
    using ExceptionOf::ExceptionOf;
    static ClassRecord& Record();
};

} // namespace framework
