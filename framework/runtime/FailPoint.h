#pragma once

#include "runtime/Exceptions.h"

#include <atomic>
#include <mutex>
#include <string_view>

namespace framework {

// A named point inside a framework operation where a test can make the operation raise a chosen
// exception. Unarmed, passing it costs one relaxed atomic load.
class FailPoint {
public:
    explicit FailPoint(std::string_view name);
    FailPoint(FailPoint const&) = delete;
    FailPoint& operator=(FailPoint const&) = delete;

    std::string_view Name() const { return m_name; }

    // Raises the armed exception when the point is armed and its passes to skip are used up. Answers true
    // when the point is armed to make the operation give nil instead, for operations that can.
    bool Pass() {
        if (m_armed.load(std::memory_order_relaxed)) [[unlikely]]
            return Fire();
        return false;
    }

    // Arms the point: after `skip` passes, the next `times` passes raise a copy of `exception`.
    void Arm(RuntimeException const& exception, int skip = 0, int times = 1);
    // Arms the point: after `skip` passes, the next `times` passes make the operation give nil.
    void ArmNil(int skip = 0, int times = 1);
    void Disarm();
    int Fired() const;

    static FailPoint* Find(std::string_view name);

private:
    bool Fire();
    void ArmWith(Ref<RuntimeException> exception, bool givesNil, int skip, int times);

    std::string_view m_name;
    std::atomic<bool> m_armed{false};
    mutable std::mutex m_mutex;
    Ref<RuntimeException> m_exception;
    bool m_givesNil{false};
    int m_skip{0};
    int m_times{0};
    int m_fired{0};
    FailPoint* m_next{nullptr};
};

// Arms a fail point for the life of a scope.
class ScopedFailPoint {
public:
    ScopedFailPoint(FailPoint& point, RuntimeException const& exception, int skip = 0, int times = 1)
        : m_point(point) {
        m_point.Arm(exception, skip, times);
    }
    struct GiveNil {
        int skip{0};
        int times{1};
    };
    ScopedFailPoint(FailPoint& point, GiveNil nil)
        : m_point(point) {
        m_point.ArmNil(nil.skip, nil.times);
    }
    ~ScopedFailPoint() { m_point.Disarm(); }
    ScopedFailPoint(ScopedFailPoint const&) = delete;
    ScopedFailPoint& operator=(ScopedFailPoint const&) = delete;

    int Fired() const { return m_point.Fired(); }

private:
    FailPoint& m_point;
};

} // namespace framework
