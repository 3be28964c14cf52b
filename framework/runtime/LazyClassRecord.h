#pragma once

#include "runtime/ClassRecord.h"

#include <atomic>
#include <functional>
#include <utility>

namespace framework {

// The slot of one class's record, which is built on the first lookup of the class. Every class keeps one
// as a function-local static in its Record():
//
//     ClassRecord& Window1::Record() {
//         static LazyClassRecord record;
//         return record.Get(&DesktopWindow::Record, [](ClassRecord& self) { self.SetName(...); ... });
//     }
//
// The record is stored in the slot before it is filled, so that a lookup of the same class made while
// filling it (an operation that asks for its own class's record) finds it rather than building a second
// one. Records are built one at a time, under one lock for the whole process: items of the file layer are
// made on several threads, and the first of them may race to build the same records.
class LazyClassRecord {
public:
    using BaseLookup = ClassRecord& (*)();
    using Filler = std::function<void(ClassRecord&)>;

    constexpr LazyClassRecord() = default;
    LazyClassRecord(LazyClassRecord const&) = delete;
    LazyClassRecord& operator=(LazyClassRecord const&) = delete;

    // The record, made under the record of `base` (nil for the root class) and given to `fill` the first
    // time; the same record every time after.
    template <class Fill>
    ClassRecord& Get(BaseLookup base, Fill&& fill) {
        if (auto* built = m_built.load(std::memory_order_acquire))
            return *built;
        return Build(base, std::forward<Fill>(fill));
    }

private:
    ClassRecord& Build(BaseLookup base, Filler const& fill);

    std::atomic<ClassRecord*> m_built{nullptr};
    ClassRecord* m_stored{nullptr};
};

} // namespace framework
