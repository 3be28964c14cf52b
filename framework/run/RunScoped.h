#pragma once

#include <concepts>
#include <memory>

namespace framework {

// What every piece of per-run state shares: its place in the one list the run ends.
class RunScopedBase {
public:
    RunScopedBase(RunScopedBase const&) = delete;
    RunScopedBase& operator=(RunScopedBase const&) = delete;

protected:
    RunScopedBase();
    ~RunScopedBase();

private:
    friend void FinishRunScopedState();
    friend void FinishRunScopedStateWithoutToolkit();
    friend void ResetRunScopedState();
    virtual void Finish() = 0;
    virtual bool FinishNeedsToolkit() const = 0;
    virtual void Reset() = 0;
};

// Calls Finish on the values that have one, newest first: the run's last work, done by _RuntimeFinalise.
// The first exception is raised after all are done.
void FinishRunScopedState();
// Calls Finish on the values whose T says it needs nothing of the toolkit to finish
// (`static constexpr bool kFinishNeedsNoToolkit = true`), newest first, for a run whose display went away:
// their Finish must let a second call, at the run's usual end, do nothing more. Raises nothing.
void FinishRunScopedStateWithoutToolkit();
// Makes every value fresh, newest first: done by _RuntimeInit, the one place where state a run left is reset.
void ResetRunScopedState();

// The one way of keeping state that belongs to a run. The T a RunScoped<T> holds is the current run's: when
// a run starts, the T an earlier run left is destroyed and a fresh one takes its place, so every run starts
// from T's start value and nothing one run leaves is seen by the next. A T that holds what must go when its
// run ends (the windows still open, the run's folder) lets go of it in its `Finish()`, which
// _RuntimeFinalise calls and which may raise; what it keeps after that (an exit status, a list now empty)
// stays readable until the next run starts. A T whose Finish needs nothing of the toolkit says so, so that it
// finishes when the display went away too. Declare it as a function-local static.
template <class T>
class RunScoped final : RunScopedBase {
public:
    RunScoped()
        : m_value(std::make_unique<T>()) {}
    ~RunScoped() = default;

    T& operator*() { return *m_value; }
    T* operator->() { return m_value.get(); }

private:
    void Finish() override {
        if constexpr (requires(T & value) { value.Finish(); })
            m_value->Finish();
    }
    bool FinishNeedsToolkit() const override {
        if constexpr (requires { T::kFinishNeedsNoToolkit; })
            return !T::kFinishNeedsNoToolkit;
        return true;
    }
    void Reset() override {
        // The old value goes before the new one is made, so that no two runs' state is alive at once.
        m_value.reset();
        m_value = std::make_unique<T>();
    }

    std::unique_ptr<T> m_value;
};

// A module value the program declares itself, under the name and type its code gives it, kept for one run
// the same way: put back to T's start value when its run ends, after the windows have closed, so that no
// object of the run outlives it. Nothing is done when the next run starts, so what a test gives a value
// before a run (a page already read) is what that run finds.
template <class T>
class RunScopedValue final : RunScopedBase {
public:
    explicit RunScopedValue(T& value)
        : m_value(value) {}

private:
    void Finish() override { m_value = T{}; }
    bool FinishNeedsToolkit() const override { return true; }
    void Reset() override {}

    T& m_value;
};

} // namespace framework
