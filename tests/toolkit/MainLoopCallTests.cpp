/*
 * These tests cover MainLoopCall, which wraps a callable that the default GLib main context runs
 * later. Soon and After schedule one run, and Every schedules repeated runs. Each test schedules
 * the call, pumps the default context through RunUntil, and then counts the runs. RunPast places a
 * marker call behind everything already due, so a count checked after it shows that no further run
 * came. The kWays table runs most cases once with Soon and once with After.
 */
#include "toolkit/gtk/MainLoopCall.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace toolkit_tests {

namespace {

using namespace std::chrono_literals;
using framework::toolkit::gtk::MainLoopCall;

// Handles the default context's events until `done` holds, for at most a few seconds.
bool RunUntil(std::function<bool()> const& done) {
    // The loop does not block (FALSE), so the deadline is checked on every pass; done() is asked
    // once more at the end so a condition met on the last pass still counts.
    auto const deadline = std::chrono::steady_clock::now() + 5s;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        g_main_context_iteration(nullptr, FALSE);
    return done();
}

// Handles events until a call scheduled now, after `delay`, has run: what was due before it has run too.
void RunPast(std::chrono::milliseconds delay) {
    bool passed = false;
    // An ASSERT in this void helper returns only from the helper, so the calling test goes on
    // after a failure here.
    MainLoopCall marker([&] { passed = true; });
    marker.After(delay);
    ASSERT_TRUE(RunUntil([&] { return passed; }));
}

enum class Way { Soon, After };

void Schedule(MainLoopCall& call, Way way) {
    // After uses 1 ms, so both ways fall due almost at once and the same checks apply to each.
    if (way == Way::Soon)
        call.Soon();
    else
        call.After(1ms);
}

struct WayCase {
    char const* name;
    Way way;
};

constexpr WayCase kWays[] = {{"soon", Way::Soon}, {"after a delay", Way::After}};

TEST(MainLoopCall, RunsOnceFromTheLoopNeverAtTheRequest) {
    for (auto const& [name, way] : kWays) {
        SCOPED_TRACE(name);
        int calls = 0;
        MainLoopCall call([&] { ++calls; });
        Schedule(call, way);
        // Still zero right after scheduling: the callable never runs inside the request itself.
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(call.IsScheduled());
        ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
        EXPECT_FALSE(call.IsScheduled());
        // After RunPast, anything due within the next 20 ms has had its turn, so a count of 1
        // rules out a second run.
        RunPast(20ms);
        EXPECT_EQ(calls, 1);
    }
}

TEST(MainLoopCall, ASecondRequestWhileScheduledChangesNothing) {
    for (auto const& [name, way] : kWays) {
        SCOPED_TRACE(name);
        int calls = 0;
        MainLoopCall call([&] { ++calls; });
        Schedule(call, way);
        Schedule(call, way);
        // Even a repeating request made while a run is already pending adds nothing: the case
        // expects exactly one run.
        call.Every(1ms);
        RunPast(20ms);
        EXPECT_EQ(calls, 1);
    }
}

TEST(MainLoopCall, CancelledOrDestroyedBeforeItsTurnItNeverRuns) {
    enum class End { Cancel, Destroy };
    struct Case {
        char const* name;
        Way way;
        End end;
    };
    Case const cases[] = {{"soon, cancelled", Way::Soon, End::Cancel},
                          {"soon, destroyed", Way::Soon, End::Destroy},
                          {"after a delay, cancelled", Way::After, End::Cancel},
                          {"after a delay, destroyed", Way::After, End::Destroy}};
    for (auto const& [name, way, end] : cases) {
        SCOPED_TRACE(name);
        int calls = 0;
        // Held in a unique_ptr so the Destroy case can end the object before its turn comes.
        auto call = std::make_unique<MainLoopCall>([&] { ++calls; });
        Schedule(*call, way);
        if (end == End::Cancel) {
            call->Cancel();
            EXPECT_FALSE(call->IsScheduled());
        } else {
            call.reset();
        }
        RunPast(20ms);
        EXPECT_EQ(calls, 0);
    }
}

TEST(MainLoopCall, ScheduledAgainFromItsOwnCallItRunsAgain) {
    for (auto const& [name, way] : kWays) {
        SCOPED_TRACE(name);
        int calls = 0;
        // The lambda captures `again` by reference while it is still being built; this is fine
        // because the reference is only used when the loop runs it.
        MainLoopCall again([&] {
            // Runs 1 and 2 schedule again and run 3 does not, so the count ends at 3 and nothing
            // stays scheduled.
            if (++calls < 3)
                Schedule(again, way);
        });
        Schedule(again, way);
        ASSERT_TRUE(RunUntil([&] { return calls == 3; }));
        RunPast(20ms);
        EXPECT_EQ(calls, 3);
        EXPECT_FALSE(again.IsScheduled());
    }
}

TEST(MainLoopCall, RepeatsUntilCancelledFromItsOwnCall) {
    int calls = 0;
    MainLoopCall call([&] {
        if (++calls == 3)
            call.Cancel();
    });
    call.Every(1ms);
    ASSERT_TRUE(RunUntil([&] { return calls == 3; }));
    EXPECT_FALSE(call.IsScheduled());
    RunPast(20ms);
    EXPECT_EQ(calls, 3);
}

// What happened, in order, where a call can still write once the object that held it is gone.
std::vector<std::string> g_events;

TEST(MainLoopCall, DestroyedFromItsOwnCallItsStateLivesUntilTheCallReturns) {
    struct Case {
        char const* name;
        std::function<void(MainLoopCall&)> schedule;
    };
    Case const cases[] = {{"once", [](MainLoopCall& call) { call.Soon(); }},
                          {"repeated", [](MainLoopCall& call) { call.Every(1ms); }}};
    for (auto const& [name, schedule] : cases) {
        SCOPED_TRACE(name);
        g_events.clear();
        // Part of the call's own state, which says when that state goes.
        std::shared_ptr<void> state(nullptr,
                                    [](void*) { g_events.emplace_back("the call's state is gone"); });
        std::unique_ptr<MainLoopCall> call;
        // The lambda's copy of `state` lives exactly as long as the callable stored in the
        // MainLoopCall.
        call = std::make_unique<MainLoopCall>([&call, state] {
            g_events.emplace_back("the call runs");
            // This destroys the MainLoopCall while its own callable is running; the expected order
            // shows the callable survives until it returns.
            call.reset();
            g_events.emplace_back("the call goes on");
        });
        // This drops the test's own copy, so only the captured copy keeps the deleter from firing.
        state.reset();
        schedule(*call);
        ASSERT_TRUE(RunUntil([&] { return !call; }));
        RunPast(20ms);
        // The state must go only after "the call goes on", in both the single and the repeating
        // case.
        EXPECT_EQ(g_events, (std::vector<std::string>{"the call runs", "the call goes on",
                                                      "the call's state is gone"}));
    }
}

} // namespace

} // namespace toolkit_tests
