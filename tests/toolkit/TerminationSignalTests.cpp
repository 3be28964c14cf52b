#include "RecordingClients.h"

#include "toolkit/Toolkit.h"
#include "toolkit/gtk/GtkToolkitChoice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

namespace toolkit_tests {

namespace {

using namespace std::chrono_literals;

// An initialised toolkit whose loop the test runs; the signals it raises at itself are the toolkit's to take.
class TerminationSignal : public ::testing::Test {
protected:
    void SetUp() override {
        m_toolkit = gtk::MakeGtkToolkit();
        m_toolkit->Initialise(m_client);
    }

    // Handles events until `done` holds, for at most `limit`.
    bool RunUntil(std::function<bool()> const& done, std::chrono::milliseconds limit) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            m_toolkit->ProcessEvents(false);
            std::this_thread::sleep_for(2ms);
        }
        return done();
    }

    void RunFor(std::chrono::milliseconds time) {
        RunUntil([] { return false; }, time);
    }

    std::unique_ptr<Toolkit> m_toolkit;
    RecordingToolkitClient m_client;
};

TEST_F(TerminationSignal, EachSignalAtARunningToolkitIsReportedOnce) {
    struct Case {
        char const* name;
        int signal;
    };
    // Not SIGUSR1, which the web engine takes for its own threads.
    Case const cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}, {"SIGUSR2", SIGUSR2}};
    m_client.onReady = [&] {
        int expected = 0;
        for (auto const& c : cases) {
            SCOPED_TRACE(c.name);
            ++expected;
            ASSERT_EQ(std::raise(c.signal), 0);
            EXPECT_TRUE(RunUntil([&] { return m_client.terminationRequests >= expected; }, 10s));
            RunFor(200ms);
            EXPECT_EQ(m_client.terminationRequests, expected) << "one signal, one report";
        }
        m_toolkit->Quit();
    };
    m_toolkit->Run();
    EXPECT_EQ(m_client.terminationRequests, static_cast<int>(std::size(cases)));
}

// An alarm nobody set is ignored: the run goes on and nothing is reported.
TEST_F(TerminationSignal, AnAlarmChangesNothing) {
    m_client.onReady = [&] {
        ASSERT_EQ(std::raise(SIGALRM), 0);
        RunFor(300ms);
        m_toolkit->Quit();
    };
    m_toolkit->Run();
    EXPECT_EQ(m_client.terminationRequests, 0);
    EXPECT_EQ(m_client.readyReports, 1);
}

// The signal comes while the program is still starting: it must not kill the process, and it ends the run
// once the loop runs, after the start-up has been called back.
TEST_F(TerminationSignal, ASignalBeforeTheLoopRunsIsReportedOnceRightAfterReady) {
    ASSERT_EQ(std::raise(SIGTERM), 0);
    RunFor(200ms);
    EXPECT_EQ(m_client.terminationRequests, 0) << "not before the loop runs";
    m_client.onTerminationRequested = [&] { m_toolkit->Quit(); };
    m_toolkit->Run();
    EXPECT_EQ(m_client.terminationRequests, 1);
    EXPECT_EQ(m_client.readyReportsAtTermination, 1);
    EXPECT_FALSE(m_toolkit->IsRunning());
}

// Both come before the loop runs: the quit is kept and the run ends at once, with no request to end it again.
TEST_F(TerminationSignal, AQuitBeforeTheLoopRunsWinsOverASignalBeforeIt) {
    ASSERT_EQ(std::raise(SIGTERM), 0);
    RunFor(200ms);
    m_toolkit->Quit();
    ASSERT_EQ(std::raise(SIGHUP), 0);
    RunFor(200ms);
    // Should a request come after all, the run still ends, and the count tells.
    m_client.onTerminationRequested = [&] { m_toolkit->Quit(); };
    m_toolkit->Run();
    EXPECT_EQ(m_client.readyReports, 1);
    EXPECT_EQ(m_client.terminationRequests, 0);
    EXPECT_FALSE(m_toolkit->IsRunning());
}

// While the run ends on its first signal, a second one asks nothing more.
TEST_F(TerminationSignal, ASignalWhileTheRunEndsIsNotReportedAgain) {
    m_client.onReady = [&] {
        ASSERT_EQ(std::raise(SIGTERM), 0);
        EXPECT_TRUE(RunUntil([&] { return m_client.terminationRequests == 1; }, 10s));
    };
    m_client.onTerminationRequested = [&] {
        m_toolkit->Quit();
        ASSERT_EQ(std::raise(SIGTERM), 0);
        RunFor(200ms);
    };
    m_toolkit->Run();
    EXPECT_EQ(m_client.terminationRequests, 1);
}

} // namespace

} // namespace toolkit_tests
