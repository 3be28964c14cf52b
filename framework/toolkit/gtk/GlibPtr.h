#pragma once

#include <glib-object.h>

#include <memory>
#include <utility>

namespace framework::toolkit::gtk {

// How GLib releases, and where it can, references one value of type T. Every type not named below is a
// GObject type or interface (a widget, a model, a cancellable...). A GLib type of another kind gets its own
// entry here, beside its library's header when that lies outside GLib (WebEngine.cpp): releasing it as a
// GObject would only bring GLib's warnings.
template <typename T>
struct GlibOwnership {
    static void Ref(T* value) { g_object_ref(value); }
    static void Release(T* value) { g_object_unref(value); }
};

template <>
struct GlibOwnership<GBytes> {
    static void Ref(GBytes* value) { g_bytes_ref(value); }
    static void Release(GBytes* value) { g_bytes_unref(value); }
};

template <>
struct GlibOwnership<GVariant> {
    static void Ref(GVariant* value) { g_variant_ref(value); }
    static void Release(GVariant* value) { g_variant_unref(value); }
};

template <>
struct GlibOwnership<GUri> {
    static void Ref(GUri* value) { g_uri_ref(value); }
    static void Release(GUri* value) { g_uri_unref(value); }
};

// A string GLib allocated: it has no references, only one owner.
template <>
struct GlibOwnership<char> {
    static void Release(char* value) { g_free(value); }
};

// An error has no references either.
template <>
struct GlibOwnership<GError> {
    static void Release(GError* value) { g_error_free(value); }
};

// Unique ownership of one GLib value (a GObject reference, bytes, a variant, a string, an error...): released
// once, when the pointer goes away or takes another value, as GlibOwnership<T> says. Adopt() takes over what
// the caller already owns (a `new`, `ref_sink` or `dup` result, or the return of a function marked
// "transfer full"); Retain() adds a reference of its own, for the types that have references. Out() hands
// a function the place where it returns a value that the caller owns (a GError, or a `g_variant_get` result).
template <typename T>
class GlibPtr {
public:
    GlibPtr() = default;
    GlibPtr(GlibPtr const&) = delete;
    GlibPtr& operator=(GlibPtr const&) = delete;
    GlibPtr(GlibPtr&& other) noexcept
        : m_value(std::exchange(other.m_value, nullptr)) {}
    GlibPtr& operator=(GlibPtr&& other) noexcept {
        Reset(std::exchange(other.m_value, nullptr));
        return *this;
    }
    ~GlibPtr() { Reset(); }

    static GlibPtr Adopt(T* value) { return GlibPtr(value); }
    static GlibPtr Retain(T* value) requires requires { GlibOwnership<T>::Ref(value); }
    {
        if (value)
            GlibOwnership<T>::Ref(value);
        return GlibPtr(value);
    }

    T* get() const { return m_value; }
    T* operator->() const { return m_value; }
    explicit operator bool() const { return m_value != nullptr; }
    // Gives up ownership: the caller now owns the value.
    T* Release() { return std::exchange(m_value, nullptr); }
    void Reset(T* value = nullptr) {
        if (auto* old = std::exchange(m_value, value))
            GlibOwnership<T>::Release(old);
    }
    // Releases what is held and gives the place a function fills with a value the pointer then owns.
    T** Out() {
        Reset();
        return &m_value;
    }

private:
    explicit GlibPtr(T* value)
        : m_value(value) {}
    T* m_value{nullptr};
};

// The destroy notify of a C++ value handed over to GLib (object data, the data under bytes), made with
// std::make_unique<T> and released to GLib: GLib then owns it, and deletes it as a T through this.
template <typename T>
void DeleteHandedOver(gpointer value) noexcept {
    std::unique_ptr<T> owned(static_cast<T*>(value));
}

} // namespace framework::toolkit::gtk
