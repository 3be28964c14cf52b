/*
 * Implements Object's release, destruction, weak link and class lookup. The last release clears
 * the weak link before the object is deleted, and the destructor clears it and releases it.
 */
#include "runtime/Object.h"

#include "runtime/ClassRecord.h"
#include "runtime/LazyClassRecord.h"
#include "runtime/WeakRef.h"

namespace framework {

Object::~Object() {
    if (m_weakLink) {
        m_weakLink->Clear();
        m_weakLink->Release();
    }
}

void Object::Release() const noexcept {
    // fetch_sub returns the old count, so 1 means this call dropped the last reference; acq_rel
    // orders earlier writes before the deletion.
    if (m_referenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // Weak references must see the object as gone before its destructors run.
        if (m_weakLink)
            m_weakLink->Clear();
        delete this;
    }
}

WeakLink* Object::LinkForWeakReferences() const {
    if (!m_weakLink)
        m_weakLink = new WeakLink(const_cast<Object*>(this));
    return m_weakLink;
}

ClassRecord const& Object::GetClass() const {
    // An object whose class was never set, neither by make<T>() nor by SetClass, reports Object's
    // own record.
    return m_class ? *m_class : Record();
}

ClassRecord& Object::Record() {
    static LazyClassRecord record;
    return record.Get(nullptr, [](ClassRecord& self) { self.SetName("Object"); });
}

Object* WeakLink::Target() const noexcept {
    // A count of zero means the last release has happened, so the target is reported gone.
    if (m_target && m_target->ReferenceCount() > 0)
        return m_target;
    return nullptr;
}

} // namespace framework
