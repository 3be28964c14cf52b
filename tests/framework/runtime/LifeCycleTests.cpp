/*
 * Drives the runtime's start-up and shut-down through a recording toolkit, covering initialiser
 * tables, the main routine, finalisers, the late start-up, the exception helper, the
 * unhandled-exception report and the exit status each path leaves. The late start-up is called
 * back once the toolkit is ready. Each test begins with StartRun, which empties the shared
 * g_events and g_helperCalls and picks the recording toolkit before _RuntimeInit. It ends with
 * EndRun, which finalises and returns the status from _RuntimeExit. Exceptions reach the report
 * either directly through _UnhandledException or through DispatchFromToolkit, which passes them to
 * the helper set with _RuntimeSetExceptionHelper.
 */
#include "RecordingToolkit.h"
#include "run/Dispatch.h"
#include "run/FailPoints.h"
#include "run/Run.h"
#include "runtime/ClassRecord.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace framework;
using testing_support::RecordingToolkit;

namespace {

// Records which callbacks ran, in order; StartRun empties it so each run begins with none.
std::vector<std::string> g_events;
int g_helperCalls = 0;

// An exception helper that counts its calls and then forwards to
// _CallFunctionWithExceptionHandling, so a test can see that a raised exception went through the
// helper exactly once.
Value CountingHelper(Object* self, std::span<Value const> args) {
    ++g_helperCalls;
    return CallRoutine<&_CallFunctionWithExceptionHandling>(self, args);
}

void StartRun() {
    static char name[] = "dorvo-test";
    static char* argv[] = {name, nullptr};
    g_events.clear();
    g_helperCalls = 0;
    // Chosen again on every run because one test clears the toolkit choice.
    testing_support::UseRecordingToolkit();
    _RuntimeInit(1, argv, nullptr, nullptr);
}

int EndRun() {
    _RuntimeFinalise();
    return _RuntimeExit();
}

std::size_t Count(std::string const& text, std::string const& part) {
    std::size_t count = 0;
    // Overlapping matches count, because the search resumes one past each hit: Count("aaa", "aa")
    // finds offsets 0 and 1 and gives 2.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(LifeCycle, RunsInitialisersThenTheMainRoutineThenFinalisersAndExitsNormally) {
    StartRun();
    Initialiser const table[] = {
        {"first", [] { g_events.push_back("initialiser 1"); }},
        {"second", [] { g_events.push_back("initialiser 2"); }},
    };
    _RuntimeRunInitialisers(table);
    _RuntimeCallMain([] {
        g_events.push_back("main");
        // Finalisers added during main run after it returns, in reverse order of adding, as the
        // expected sequence shows.
        _RuntimeAddFinaliser([] { g_events.push_back("finaliser 1"); });
        _RuntimeAddFinaliser([] { g_events.push_back("finaliser 2"); });
    });
    EXPECT_FALSE(_RuntimeTakePendingException());
    EXPECT_EQ(EndRun(), kExitNormal);
    EXPECT_EQ(g_events, (std::vector<std::string>{"initialiser 1", "initialiser 2", "main", "finaliser 2",
                                                  "finaliser 1"}));
}

// Each run starts as the first did, whatever the one before it left: a failed exit status, a pending
// exception, an application object, a framework version, a late start-up already called.
TEST(LifeCycle, ASecondRunInTheProcessStartsFromNothingTheFirstLeft) {
    StartRun();
    Initialiser const raising[] = {{"raises", [] { throw NilObjectException("no object"); }}};
    _RuntimeRunInitialisers(raising);
    _RuntimeRegisterAppObject(make<Object>());
    _RuntimeDeclareFrameworkVersion(2.5);
    _RunFrameworkInitialization([](Object*, std::span<Value const>) -> Value {
        g_events.push_back("late start-up");
        return {};
    });
    // Calling ToolkitReady directly runs the late start-up without an event loop, adding its entry
    // to g_events.
    RecordingToolkit::Current().Client()->ToolkitReady();
    ::testing::internal::CaptureStderr();
    // The report text is captured and dropped; what this run needs is the unhandled-exception
    // status checked below.
    _UnhandledException(std::make_exception_ptr(IOException("first run")), "the first run");
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(EndRun(), kExitAfterUnhandledException);
    ASSERT_EQ(g_events, std::vector<std::string>{"late start-up"});

    StartRun();
    // The second run reports a normal status although the first ended after an unhandled
    // exception.
    EXPECT_EQ(_RuntimeExit(), kExitNormal);
    EXPECT_FALSE(_RuntimeTakePendingException());
    EXPECT_FALSE(_GetAppObject());
    EXPECT_EQ(_RuntimeFrameworkVersion(), 0);
    _RunFrameworkInitialization([](Object*, std::span<Value const>) -> Value {
        g_events.push_back("second late start-up");
        return {};
    });
    RecordingToolkit::Current().Client()->ToolkitReady();
    // Only the second run's late start-up appears, so the first run's callback was not kept and
    // called again.
    EXPECT_EQ(g_events, std::vector<std::string>{"second late start-up"});
    EXPECT_EQ(EndRun(), kExitNormal);
}

// A process that starts a run without choosing a toolkit gets a clear error where the run first needs one,
// and the run still ends normally.
TEST(LifeCycle, ARunWithoutAChosenToolkitRaisesWhereItNeedsOne) {
    static char name[] = "dorvo-test";
    static char* argv[] = {name, nullptr};
    // Clears the toolkit choice; the last line of this test restores the recording toolkit for the
    // tests after it.
    _RuntimeUseToolkit(nullptr);
    _RuntimeInit(1, argv, nullptr, nullptr);
    try {
        // The first call that needs a toolkit raises a RuntimeException whose message says none
        // was chosen.
        _RunFrameworkInitialization(nullptr);
        ADD_FAILURE() << "nothing was raised";
    } catch (RuntimeException const& raised) {
        EXPECT_NE(raised.Message().find("none was chosen"), std::string::npos) << raised.Message();
    }
    EXPECT_FALSE(_RuntimeIsRunning());
    EXPECT_EQ(EndRun(), kExitNormal);
    testing_support::UseRecordingToolkit();
}

TEST(LifeCycle, AnInitialiserExceptionStopsTheTableAndIsPendingOnce) {
    StartRun();
    Initialiser const table[] = {
        {"raises", [] { throw NilObjectException("no object"); }},
        {"later", [] { g_events.push_back("later initialiser"); }},
    };
    _RuntimeRunInitialisers(table);
    auto pending = _RuntimeTakePendingException();
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->GetClass().Name(), "NilObjectException");
    EXPECT_EQ(pending->Message(), "no object");
    // A second take answers nil: taking the pending exception clears it.
    EXPECT_FALSE(_RuntimeTakePendingException()) << "taken once";
    EXPECT_TRUE(g_events.empty()) << "no initialiser runs after the one that raised";

    ::testing::internal::CaptureStderr();
    try {
        // Raises the taken exception again so that it reaches the report as an exception in
        // flight.
        pending->Raise();
    } catch (...) {
        _UnhandledException(std::current_exception(), "start-up");
    }
    auto const report = ::testing::internal::GetCapturedStderr();
    // Exactly one report line, naming the class, the context given to _UnhandledException and the
    // message.
    EXPECT_EQ(Count(report, "unhandled NilObjectException in start-up: no object"), 1u) << report;
    EXPECT_EQ(EndRun(), kExitAfterUnhandledException);
}

TEST(LifeCycle, AReportThatRaisesIsStillFollowedByFinalisersAndTheExitStatus) {
    StartRun();
    _RuntimeAddFinaliser([] { g_events.push_back("finaliser"); });
    // With default counts the report itself raises on its first pass; the runtime is expected to
    // note that failure on stderr, still run the finaliser and still give the failed status.
    ScopedFailPoint reportFails(fail::UnhandledExceptionReport, IOException("report failed", 5));
    ::testing::internal::CaptureStderr();
    _RuntimeCallMain([] {
        try {
            throw NilObjectException("first");
        } catch (...) {
            _UnhandledException(std::current_exception(), "start-up");
        }
    });
    auto const output = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("the unhandled-exception report failed: IOException: report failed"),
              std::string::npos)
        << output;
    EXPECT_EQ(EndRun(), kExitAfterUnhandledException);
    EXPECT_EQ(g_events, std::vector<std::string>{"finaliser"});
}

TEST(LifeCycle, LateStartupIsCalledBackOnceWhenTheToolkitIsReady) {
    StartRun();
    _RunFrameworkInitialization([](Object*, std::span<Value const>) -> Value {
        g_events.push_back("late start-up");
        return {};
    });
    // Nothing runs at registration; the callback waits for ToolkitReady, which is queued here so
    // that it fires inside _RuntimeRun.
    EXPECT_TRUE(g_events.empty()) << "not before the event loop runs";
    auto& toolkit = RecordingToolkit::Current();
    toolkit.Queue([&] { toolkit.Client()->ToolkitReady(); });
    _RuntimeRun();
    EXPECT_EQ(g_events, std::vector<std::string>{"late start-up"});
    EXPECT_EQ(EndRun(), kExitNormal);
}

// An exception raised in code entered from a toolkit callback comes back through the exception helper and
// reaches the report; the toolkit's loop sees no exception and ends because the report ends the run.
TEST(LifeCycle, ExceptionsInToolkitCallbacksGoThroughTheHelperToTheReport) {
    struct Case {
        char const* name;
        void (*raise)();
        char const* reported;
    };
    Case const cases[] = {
        {"framework exception", [] { throw NilObjectException("boom"); },
         "unhandled NilObjectException in the test event: boom"},
        {"other exception", [] { throw std::runtime_error("bad"); }, "in the test event: bad"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun();
        _RunFrameworkInitialization(nullptr);
        _RuntimeSetExceptionHelper(CountingHelper);
        // Static so the captureless lambdas queued below can reach the current case's function.
        static void (*raise)();
        raise = c.raise;
        auto& toolkit = RecordingToolkit::Current();
        toolkit.Queue([] { DispatchFromToolkit("the test event", [] { raise(); }); });
        // Queued after the raising step; g_events staying empty shows it never ran once the report
        // ended the loop.
        toolkit.Queue([] { g_events.push_back("a later step"); });
        ::testing::internal::CaptureStderr();
        EXPECT_NO_THROW(_RuntimeRun());
        auto const output = ::testing::internal::GetCapturedStderr();
        // One helper call per raised exception, for a framework exception and a standard one
        // alike.
        EXPECT_EQ(g_helperCalls, 1);
        EXPECT_NE(output.find(c.reported), std::string::npos) << output;
        EXPECT_TRUE(g_events.empty()) << "the report ends the event loop";
        EXPECT_EQ(EndRun(), kExitAfterUnhandledException);
    }
}

// Before an application object is registered there is nothing to ask: the request still ends the loop, and
// the run ends normally.
TEST(LifeCycle, ATerminationRequestWithoutAnApplicationObjectEndsTheLoop) {
    StartRun();
    _RunFrameworkInitialization(nullptr);
    auto& toolkit = RecordingToolkit::Current();
    toolkit.Queue([&] { toolkit.RequestTermination(); });
    toolkit.Queue([] { g_events.push_back("a later step"); });
    _RuntimeRun();
    // The recording toolkit logs how its loop ended, and the later step queued behind the request
    // never runs.
    EXPECT_TRUE(toolkit.Logged("toolkit.Run ended by Quit"));
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(EndRun(), kExitNormal);
}

// The gate names the place only when something was raised there, and builds the name inside its guard: a
// name that cannot be built is caught too, and the report still names what the action raised.
TEST(LifeCycle, TheGateBuildsTheContextOnlyWhenRaisedAndCatchesAFailureToBuildIt) {
    struct Case {
        char const* name;
        void (*action)();
        std::string (*describe)();
        int describeCalls;
        char const* reported;
    };
    // Static so the captureless describe functions in the table can count their calls; it is reset
    // before each case.
    static int describeCalls;
    Case const cases[] = {
        {"nothing raised", [] {},
         [] {
             ++describeCalls;
             return std::string("the test event");
         },
         0, nullptr},
        {"raised, context built", [] { throw NilObjectException("boom"); },
         [] {
             ++describeCalls;
             return std::string("the test event");
         },
         1, "unhandled NilObjectException in the test event: boom"},
        {"raised, the context raises a framework exception", [] { throw NilObjectException("boom"); },
         []() -> std::string {
             ++describeCalls;
             throw IOException("no name");
         },
         1,
         "unhandled NilObjectException in a toolkit callback that could not be named (IOException: no name): "
         "boom"},
        {"raised, the context raises another exception", [] { throw std::runtime_error("bad"); },
         []() -> std::string {
             ++describeCalls;
             throw std::length_error("too long");
         },
         1, "a toolkit callback that could not be named ("},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun();
        _RuntimeSetExceptionHelper(CountingHelper);
        describeCalls = 0;
        ::testing::internal::CaptureStderr();
        // Neither the action's exception nor one raised while describing escapes
        // DispatchFromToolkit; both end up in the report.
        EXPECT_NO_THROW(DispatchFromToolkit(c.describe, c.action));
        auto const output = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(describeCalls, c.describeCalls);
        // A null reported text marks the case where nothing was raised, in which stderr stays
        // empty and the status stays normal.
        if (c.reported) {
            EXPECT_EQ(Count(output, c.reported), 1u) << output;
            EXPECT_EQ(EndRun(), kExitAfterUnhandledException);
        } else {
            EXPECT_TRUE(output.empty()) << output;
            EXPECT_EQ(EndRun(), kExitNormal);
        }
    }
}

TEST(LifeCycle, TheHelperGivesNilWhenNothingWasRaised) {
    StartRun();
    bool called = false;
    // The helper's arguments are a routine taking one pointer and the pointer to pass it; here the
    // routine sets called through the flag's address.
    Value const args[] = {reinterpret_cast<void*>(+[](void* flag) { *static_cast<bool*>(flag) = true; }),
                          static_cast<void*>(&called)};
    auto result = CallRoutine<&_CallFunctionWithExceptionHandling>(nullptr, args);
    EXPECT_TRUE(called);
    // With nothing raised, the helper gives a nil object reference.
    EXPECT_FALSE(std::get<Ref<Object>>(result));
    EXPECT_EQ(EndRun(), kExitNormal);
}

} // namespace
