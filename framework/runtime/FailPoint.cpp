/*
 * Keeps a process-wide linked list of named fail points and arms, disarms and fires them.
 * Construction pushes each point onto the head, so Find meets the newest point first. Arming and
 * firing share one mutex, while the atomic armed flag lets Pass skip Fire cheaply.
 */
#include "runtime/FailPoint.h"

namespace framework {

namespace {

// The head of the list of every fail point of the process; points link themselves in when constructed.
FailPoint*& FirstFailPoint() {
    static FailPoint* first = nullptr;
    return first;
}

} // namespace

FailPoint::FailPoint(std::string_view name)
    : m_name(name)
    , m_next(FirstFailPoint()) {
    FirstFailPoint() = this;
}

FailPoint* FailPoint::Find(std::string_view name) {
    for (auto* point = FirstFailPoint(); point; point = point->m_next) {
        if (point->m_name == name)
            return point;
    }
    return nullptr;
}

void FailPoint::Arm(RuntimeException const& exception, int skip, int times) {
    // Keeps a counted copy, so the caller's exception may go out of scope after arming.
    ArmWith(exception.Clone(), false, skip, times);
}

void FailPoint::ArmNil(int skip, int times) {
    ArmWith(nullptr, true, skip, times);
}

void FailPoint::ArmWith(Ref<RuntimeException> exception, bool givesNil, int skip, int times) {
    std::lock_guard lock(m_mutex);
    m_exception = std::move(exception);
    m_givesNil = givesNil;
    m_skip = skip;
    m_times = times;
    m_fired = 0;
    // Arming with `times` of zero or less leaves the point unarmed.
    m_armed.store(times > 0, std::memory_order_relaxed);
}

void FailPoint::Disarm() {
    std::lock_guard lock(m_mutex);
    m_armed.store(false, std::memory_order_relaxed);
    m_exception = nullptr;
    m_givesNil = false;
}

int FailPoint::Fired() const {
    std::lock_guard lock(m_mutex);
    return m_fired;
}

bool FailPoint::Fire() {
    Ref<RuntimeException> exception;
    {
        std::lock_guard lock(m_mutex);
        // Skipped passes are counted down first: with skip 2 and times 1, passes one and two
        // return false and the third fires.
        if (m_skip > 0) {
            --m_skip;
            return false;
        }
        if (m_times <= 0)
            return false;
        // The last of the `times` passes clears the flag, so later passes take Pass's cheap path.
        if (--m_times == 0)
            m_armed.store(false, std::memory_order_relaxed);
        ++m_fired;
        if (m_givesNil)
            return true;
        exception = m_exception;
    }
    // Raised after the lock is released, so the mutex is not held while the exception propagates.
    if (exception)
        exception->Raise();
    return false;
}

} // namespace framework
