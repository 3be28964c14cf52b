#pragma once

#include "runtime/Object.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace framework {

// Raises NilObjectException: using a nil reference raises before the use, as the framework's convention is.
[[noreturn]] void RaiseNilObjectUse();

// A counted reference to an Object. Nil when empty; using a nil reference through -> or * raises
// NilObjectException. Releasing is automatic on every path, the exception path included.
template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    explicit Ref(T* object) noexcept
        : m_object(object) {
        retain();
    }
    Ref(Ref const& other) noexcept
        : m_object(other.m_object) {
        retain();
    }
    Ref(Ref&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(Ref<U> const& other)
    noexcept
        : m_object(other.get()) {
        retain();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(Ref<U>&& other)
    noexcept
        : m_object(other.leak()) {}
    ~Ref() { release(); }

    Ref& operator=(Ref other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }

    T* get() const noexcept { return m_object; }
    T* operator->() const {
        if (!m_object)
            RaiseNilObjectUse();
        return m_object;
    }
    T& operator*() const {
        if (!m_object)
            RaiseNilObjectUse();
        return *m_object;
    }
    explicit operator bool() const noexcept { return m_object != nullptr; }

    // Gives up the reference without releasing it; the caller takes it over.
    T* leak() noexcept { return std::exchange(m_object, nullptr); }

    friend bool operator==(Ref const& a, Ref const& b) noexcept { return a.m_object == b.m_object; }
    friend bool operator==(Ref const& a, std::nullptr_t) noexcept { return a.m_object == nullptr; }
    template <class U>
    friend bool operator==(Ref const& a, Ref<U> const& b) noexcept {
        return static_cast<Object const*>(a.get()) == static_cast<Object const*>(b.get());
    }

private:
    void retain() noexcept {
        if (m_object)
            m_object->Retain();
    }
    void release() noexcept {
        if (m_object)
            std::exchange(m_object, nullptr)->Release();
    }

    T* m_object{nullptr};
};

template <class T>
Ref(T*) -> Ref<T>;

// Makes a new object of class T, records its class and gives the first reference to it.
template <class T, class... Args>
auto make(Args&&... args) {
    Ref<T> object{new T(std::forward<Args>(args)...)};
    if constexpr (requires { T::Record(); })
        object->m_class = &T::Record();
    return object;
}

} // namespace framework
