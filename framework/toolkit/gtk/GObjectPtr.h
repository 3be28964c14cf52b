#pragma once

#include <glib-object.h>

#include <utility>

namespace framework::toolkit::gtk {

// Unique ownership of one GObject reference: unreferenced when the pointer goes away or takes another
// object. Adopt() takes over a reference the caller already holds (a `new` or `ref_sink` result); Retain()
// adds one of its own.
template <typename T>
class GObjectPtr {
public:
    GObjectPtr() = default;
    GObjectPtr(GObjectPtr const&) = delete;
    GObjectPtr& operator=(GObjectPtr const&) = delete;
    GObjectPtr(GObjectPtr&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)) {}
    GObjectPtr& operator=(GObjectPtr&& other) noexcept {
        Reset(std::exchange(other.m_object, nullptr));
        return *this;
    }
    ~GObjectPtr() { Reset(); }

    static GObjectPtr Adopt(T* object) { return GObjectPtr(object); }
    static GObjectPtr Retain(T* object) {
        if (object)
            g_object_ref(object);
        return GObjectPtr(object);
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    // Gives up ownership: the caller now holds the reference.
    T* Release() { return std::exchange(m_object, nullptr); }
    void Reset(T* object = nullptr) {
        if (auto* old = std::exchange(m_object, object))
            g_object_unref(old);
    }

private:
    explicit GObjectPtr(T* object)
        : m_object(object) {}
    T* m_object{nullptr};
};

} // namespace framework::toolkit::gtk
