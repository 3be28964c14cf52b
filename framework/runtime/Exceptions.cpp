/*
 * Builds the class records of the run time's exceptions and their throwing helpers.
 * RuntimeException's record sits under Object's, and each subclass's record is made once under
 * RuntimeException's through ExceptionRecord, with the class name and a factory.
 */
#include "runtime/Exceptions.h"

#include "runtime/ClassRecord.h"
#include "runtime/LazyClassRecord.h"

namespace framework {

namespace {

// One record per exception class, under RuntimeException.
template <class T>
ClassRecord& ExceptionRecord(std::string_view name) {
    // Each template instantiation has its own static, so each exception class T gets its own slot;
    // `name` only matters on the first call.
    static LazyClassRecord record;
    return record.Get(&RuntimeException::Record,
                      [name](ClassRecord& self) { self.SetName(name).SetFactory(&NewObject<T>); });
}

} // namespace

void RaiseNilObjectUse() {
    throw NilObjectException("A nil object was used");
}

RuntimeException::RuntimeException(std::string message, std::int64_t errorNumber)
    : m_message(std::move(message))
    , m_errorNumber(errorNumber) {
    // Thrown exceptions are not made through make<T>(), so the class is set here; ExceptionOf's
    // constructor then replaces it with the subclass's record.
    SetClass(Record());
}

Ref<RuntimeException> RuntimeException::Clone() const {
    return make<RuntimeException>(*this);
}

void RuntimeException::Raise() const {
    // Throws a copy whose static type is RuntimeException; ExceptionOf overrides this so that a
    // catch of the subclass type matches.
    throw *this;
}

ClassRecord& RuntimeException::Record() {
    static LazyClassRecord record;
    return record.Get(&Object::Record, [](ClassRecord& self) {
        self.SetName("RuntimeException").SetFactory(&NewObject<RuntimeException>);
    });
}

ClassRecord& NilObjectException::Record() {
    return ExceptionRecord<NilObjectException>("NilObjectException");
}
ClassRecord& IOException::Record() {
    return ExceptionRecord<IOException>("IOException");
}
ClassRecord& ThreadAccessingUIException::Record() {
    return ExceptionRecord<ThreadAccessingUIException>("ThreadAccessingUIException");
}
ClassRecord& IllegalCastException::Record() {
    return ExceptionRecord<IllegalCastException>("IllegalCastException");
}
ClassRecord& InvalidArgumentException::Record() {
    return ExceptionRecord<InvalidArgumentException>("InvalidArgumentException");
}
ClassRecord& UnsupportedOperationException::Record() {
    return ExceptionRecord<UnsupportedOperationException>("UnsupportedOperationException");
}

} // namespace framework
