#include "runtime/LazyClassRecord.h"

#include <mutex>

namespace framework {

namespace {

// Recursive: filling one record looks up the records of other classes, which may be built on the way.
std::recursive_mutex& BuildingLock() {
    static std::recursive_mutex lock;
    return lock;
}

} // namespace

ClassRecord& LazyClassRecord::Build(BaseLookup base, Filler const& fill) {
    std::lock_guard hold(BuildingLock());
    // Set here only by the thread that holds the lock: either a build has finished meanwhile, or this
    // thread is filling the record and looks it up again.
    if (m_stored)
        return *m_stored;
    m_stored = &ClassRecord::Make(base ? &base() : nullptr);
    fill(*m_stored);
    m_built.store(m_stored, std::memory_order_release);
    return *m_stored;
}

} // namespace framework
