#pragma once

#include "runtime/Ref.h"

namespace framework {

// The shared cell between an object and its weak references: it outlives the object and is cleared when
// the object is destroyed.
class WeakLink {
public:
    explicit WeakLink(Object* target)
        : m_target(target) {}

    void Retain() noexcept { ++m_count; }
    void Release() noexcept {
        if (--m_count == 0)
            delete this;
    }

    // The target while it is alive and still referenced; nil once its last reference went.
    Object* Target() const noexcept;
    void Clear() noexcept { m_target = nullptr; }

private:
    Object* m_target;
    std::intptr_t m_count{1};
};

// A reference that does not keep its target alive. Lock() gives a counted reference while the target
// lives, and nil after it was destroyed.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(Ref<T> const& object)
        : m_link(object ? object->LinkForWeakReferences() : nullptr) {
        if (m_link)
            m_link->Retain();
    }
    WeakRef(WeakRef const& other)
        : m_link(other.m_link) {
        if (m_link)
            m_link->Retain();
    }
    WeakRef& operator=(WeakRef other) {
        std::swap(m_link, other.m_link);
        return *this;
    }
    ~WeakRef() {
        if (m_link)
            m_link->Release();
    }

    Ref<T> Lock() const {
        Object* target = m_link ? m_link->Target() : nullptr;
        return Ref<T>(static_cast<T*>(target));
    }
    bool IsGone() const { return !m_link || !m_link->Target(); }

private:
    WeakLink* m_link{nullptr};
};

} // namespace framework
