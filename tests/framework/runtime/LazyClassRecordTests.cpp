#include "runtime/LazyClassRecord.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace framework;

namespace {

// A class whose record, while it is being filled, looks its own record up again, as an operation that
// needs its class's record would.
class SelfReferring : public Object {
public:
    static inline int fills = 0;
    static inline ClassRecord const* seenWhileFilling = nullptr;

    static ClassRecord& Record() {
        static LazyClassRecord record;
        return record.Get(&Object::Record, [](ClassRecord& self) {
            ++fills;
            self.SetName("SelfReferring");
            seenWhileFilling = &Record();
        });
    }
};

TEST(LazyClassRecord, ALookupWhileFillingFindsTheRecordBeingFilled) {
    auto& record = SelfReferring::Record();
    EXPECT_EQ(SelfReferring::seenWhileFilling, &record);
    EXPECT_EQ(&SelfReferring::Record(), &record);
    EXPECT_EQ(SelfReferring::fills, 1);
    EXPECT_EQ(record.Name(), "SelfReferring");
    EXPECT_EQ(record.Base(), &Object::Record());
}

// Filled slowly, so that the threads below all ask for it while the first of them is still filling it.
class Contended : public Object {
public:
    static inline std::atomic<int> fills = 0;

    static ClassRecord& Record() {
        static LazyClassRecord record;
        return record.Get(&Object::Record, [](ClassRecord& self) {
            ++fills;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            self.SetName("Contended");
        });
    }
};

TEST(LazyClassRecord, ThreadsThatLookUpAtOnceGetOneRecordFilledOnce) {
    constexpr int kThreads = 8;
    std::atomic<int> waiting = kThreads;
    std::vector<ClassRecord const*> seen(kThreads);
    std::vector<std::string> names(kThreads);
    std::vector<std::thread> threads;
    for (int index = 0; index < kThreads; ++index) {
        threads.emplace_back([&, index] {
            --waiting;
            while (waiting > 0)
                std::this_thread::yield();
            auto& record = Contended::Record();
            seen[index] = &record;
            names[index] = std::string(record.Name());
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(Contended::fills, 1);
    for (int index = 0; index < kThreads; ++index) {
        EXPECT_EQ(seen[index], seen[0]) << index;
        EXPECT_EQ(names[index], "Contended") << "thread " << index << " saw the record before it was filled";
    }
}

} // namespace
