/*
 * Builds delegates and calls them: a routine delegate calls its routine with no self, while a
 * method delegate locks its weak target first and passes it as self. ForMethod refuses a nil
 * target up front, so a missing target at call time means the object went away.
 */
#include "runtime/Delegate.h"

#include "runtime/LazyClassRecord.h"

namespace framework {

Delegate::Delegate(Kind kind, Ref<Object> const& target, Routine routine, std::string_view signature,
                   Purpose purpose)
    : m_kind(kind)
    , m_target(target)
    , m_routine(routine)
    , m_signature(signature)
    , m_purpose(purpose) {}

// Routine delegates carry no target and are made for a plain call.
Ref<Delegate> Delegate::ForRoutine(Routine routine, std::string_view signature) {
    return make<Delegate>(Kind::Routine, Ref<Object>(), routine, signature, Purpose::PlainCall);
}

Ref<Delegate> Delegate::ForMethod(Ref<Object> const& target, Routine routine, std::string_view signature,
                                  Purpose purpose) {
    if (!target)
        throw NilObjectException("A method delegate needs a target object");
    return make<Delegate>(Kind::Method, target, routine, signature, purpose);
}

Value Delegate::Call(std::span<Value const> args) const {
    if (m_kind == Kind::Routine)
        return m_routine(nullptr, args);
    // Hold the target for the whole call: the method may drop the last other reference to it.
    Ref<Object> target = m_target.Lock();
    if (!target)
        throw NilObjectException("The delegate's target object is gone");
    return m_routine(target.get(), args);
}

// Made once, under Object's record, on the first call.
ClassRecord& Delegate::Record() {
    static LazyClassRecord record;
    return record.Get(&Object::Record, [](ClassRecord& self) { self.SetName("Delegate"); });
}

} // namespace framework
