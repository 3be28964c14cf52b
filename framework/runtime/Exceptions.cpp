#include "runtime/Exceptions.h"

#include "runtime/ClassRecord.h"

namespace framework {

namespace {

// One record per exception class, built on first lookup, under RuntimeException.
template <class T>
ClassRecord& ExceptionRecord(std::string_view name) {
    static ClassRecord* record = nullptr;
    if (!record) {
        record = &ClassRecord::Make(&RuntimeException::Record());
        record->SetName(name).SetFactory([]() -> Ref<Object> { return make<T>(); });
    }
    return *record;
}

} // namespace

void RaiseNilObjectUse() {
    throw NilObjectException("A nil object was used");
}

RuntimeException::RuntimeException(std::string message, std::int64_t errorNumber)
    : m_message(std::move(message))
    , m_errorNumber(errorNumber) {
    SetClass(Record());
}

Ref<RuntimeException> RuntimeException::Clone() const {
    return make<RuntimeException>(*this);
}

void RuntimeException::Raise() const {
    throw *this;
}

ClassRecord& RuntimeException::Record() {
    static ClassRecord* record = nullptr;
    if (!record) {
        record = &ClassRecord::Make(&Object::Record());
        record->SetName("RuntimeException").SetFactory([]() -> Ref<Object> {
            return make<RuntimeException>();
        });
    }
    return *record;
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
