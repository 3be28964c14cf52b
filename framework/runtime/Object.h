#pragma once

#include <atomic>
#include <cstdint>

namespace framework {

class ClassRecord;
class WeakLink;

// The root of every framework and program object. Objects are counted by intrusive references (Ref<T>);
// the last release destroys the object. A weak reference (WeakRef<T>) observes an object without keeping
// it alive.
class Object {
public:
    virtual ~Object();

    Object(Object&&) = delete;
    Object& operator=(Object const&) = delete;
    Object& operator=(Object&&) = delete;

    // The class record of the object's own (most derived) class.
    ClassRecord const& GetClass() const;

    void Retain() const noexcept { m_referenceCount.fetch_add(1, std::memory_order_relaxed); }
    void Release() const noexcept;
    std::intptr_t ReferenceCount() const noexcept { return m_referenceCount.load(std::memory_order_relaxed); }

    // The class lookup of Object itself.
    static ClassRecord& Record();

    // The cell that weak references to this object share; made on first use.
    WeakLink* LinkForWeakReferences() const;

protected:
    Object() = default;
    // Exceptions are thrown by value, so they need a copy; the copy is a new object with no references.
    Object(Object const& other) noexcept
        : m_class(other.m_class) {}
    // For objects that are not made through make<T>() (exceptions thrown by value).
    void SetClass(ClassRecord const& record) noexcept { m_class = &record; }

private:
    template <class T, class... Args>
    friend auto make(Args&&... args);
    friend class ClassRecord;

    mutable std::atomic<std::intptr_t> m_referenceCount{0};
    ClassRecord const* m_class{nullptr};
    mutable WeakLink* m_weakLink{nullptr};
};

} // namespace framework
