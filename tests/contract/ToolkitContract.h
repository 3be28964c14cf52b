#pragma once

#include "RecordingClients.h"

#include "runtime/ClassRecord.h"
#include "runtime/Exceptions.h"
#include "toolkit/Toolkit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

// The contract of toolkit/Toolkit.h, as one typed suite that each toolkit's tests instantiate with a kind:
//   struct Kind {
//       static std::unique_ptr<Toolkit> Make();
//       // Lets `time` pass on the toolkit's clock, handling the events that come meanwhile.
//       static void Pass(Toolkit&, std::chrono::milliseconds time);
//       // Waits until the shown window is on screen and can take the user's acts.
//       static void WaitUntilShown(Toolkit&, RecordingWindowClient&);
//       // The user asks to close the window (the window manager's close, on a real display).
//       static void AskToClose(Toolkit&, WindowPeer&);
//   };
// The GTK toolkit runs it on a private X display (tests/toolkit), the recording stand-in with its own clock
// (tests/contract), so that the stand-in the framework's tests rely on keeps what the real toolkit keeps.
namespace toolkit_tests {

using namespace std::chrono_literals;

template <class Kind>
class ToolkitContract : public ::testing::Test {
protected:
    void SetUp() override { m_toolkit = Kind::Make(); }

    // Handles events until `done` holds, for at most `limit` of the toolkit's time.
    bool PassUntil(std::function<bool()> const& done, std::chrono::milliseconds limit = 10s) {
        for (auto passed = 0ms; passed < limit; passed += 50ms) {
            Kind::Pass(*m_toolkit, 50ms);
            if (done())
                return true;
        }
        return false;
    }

    std::unique_ptr<WindowPeer> ShowWindow() {
        auto window = m_toolkit->CreateWindow(m_window);
        window->SetTitle("toolkit contract " +
                         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        window->SetContentSize({300, 200});
        window->SetHasCloseButton(true);
        window->Show();
        Kind::WaitUntilShown(*m_toolkit, m_window);
        return window;
    }

    // A shown window holding a text view; its minimize and close reports destroy both.
    std::unique_ptr<WindowPeer>& ShowWindowDestroyedByItsReport() {
        m_textView = m_toolkit->CreateTextView(m_control);
        m_destroyedWindow = ShowWindow();
        m_destroyedWindow->AddControl(*m_textView);
        // As the framework closes a window: its controls' native sides first, then its own.
        auto destroy = [this] {
            m_textView.reset();
            m_destroyedWindow.reset();
        };
        m_window.onMinimized = destroy;
        m_window.onCloseRequested = destroy;
        return m_destroyedWindow;
    }

    void ExpectDestroyedByOneReport(std::unique_ptr<WindowPeer> const& window) {
        EXPECT_TRUE(PassUntil([&] { return window == nullptr; })) << "the window reported nothing";
        Kind::Pass(*m_toolkit, 500ms);
        EXPECT_EQ(m_window.minimized + m_window.closeRequests, 1);
    }

    // The clients first: they outlive the toolkit and its peers.
    RecordingToolkitClient m_client;
    RecordingWindowClient m_window;
    RecordingControlClient m_control;
    RecordingWebViewClient m_web;
    std::unique_ptr<Toolkit> m_toolkit;
    std::unique_ptr<TextViewPeer> m_textView;
    std::unique_ptr<WindowPeer> m_destroyedWindow;
};

TYPED_TEST_SUITE_P(ToolkitContract);

// Without a client the toolkit can make nothing: each factory, and the event loop, raise the framework's
// exception, naming what was asked, instead of giving a null peer or running nothing. What is only kept for
// later (settings, the application's menu bar, a Quit) and what needs no display is taken.
TYPED_TEST_P(ToolkitContract, WithoutAClientOnlyTheFactoriesAndRunAreRefused) {
    auto& toolkit = *this->m_toolkit;
    struct Case {
        char const* refusal;
        std::function<void()> ask;
    };
    Case const refused[] = {
        {"asked for a window before it was initialised", [&] { toolkit.CreateWindow(this->m_window); }},
        {"asked for a web view before it was initialised",
         [&] { toolkit.CreateWebView(this->m_control, this->m_web); }},
        {"asked for a text view before it was initialised", [&] { toolkit.CreateTextView(this->m_control); }},
        {"asked to run before it was initialised", [&] { toolkit.Run(); }},
    };
    for (auto const& c : refused) {
        SCOPED_TRACE(c.refusal);
        try {
            c.ask();
            ADD_FAILURE() << "nothing was raised";
        } catch (framework::RuntimeException const& raised) {
            EXPECT_EQ(raised.GetClass().Name(), "RuntimeException");
            EXPECT_NE(raised.Message().find(c.refusal), std::string::npos) << raised.Message();
        }
    }
    MenuModel bar;
    bar.name = "MainMenuBar";
    EXPECT_NO_THROW(toolkit.EnableHiDPI(true));
    EXPECT_NO_THROW(toolkit.EnableDarkMode(true));
    EXPECT_NO_THROW(toolkit.SetApplicationMenuBar(&bar));
    EXPECT_NO_THROW(toolkit.CloseColorPanel());
    EXPECT_NO_THROW(toolkit.ProcessEvents(false));
    EXPECT_NO_THROW(toolkit.StartTimer(10ms, [] {}));
    EXPECT_FALSE(toolkit.IsRunning());
}

TYPED_TEST_P(ToolkitContract, RunReportsReadyOnceWhileRunningAndQuitEndsIt) {
    auto& toolkit = *this->m_toolkit;
    toolkit.Initialise(this->m_client);
    bool runningWhenReady = false;
    this->m_client.onReady = [&] {
        runningWhenReady = toolkit.IsRunning();
        toolkit.Quit();
    };
    toolkit.Run();
    EXPECT_EQ(this->m_client.readyReports, 1);
    EXPECT_TRUE(runningWhenReady);
    EXPECT_FALSE(toolkit.IsRunning());
}

// A Quit before Run is kept: Run still reports ToolkitReady, then ends at once.
TYPED_TEST_P(ToolkitContract, AQuitBeforeRunIsKept) {
    auto& toolkit = *this->m_toolkit;
    toolkit.Initialise(this->m_client);
    toolkit.Quit();
    toolkit.Run();
    EXPECT_EQ(this->m_client.readyReports, 1);
    EXPECT_FALSE(toolkit.IsRunning());
}

// So is a Quit before Initialise, which has nothing to end yet.
TYPED_TEST_P(ToolkitContract, AQuitBeforeInitialiseIsKept) {
    auto& toolkit = *this->m_toolkit;
    toolkit.Quit();
    toolkit.Initialise(this->m_client);
    toolkit.Run();
    EXPECT_EQ(this->m_client.readyReports, 1);
    EXPECT_FALSE(toolkit.IsRunning());
}

// Minimizing is the window manager's to do: the report comes later, from the event loop, once, and never
// from inside the call that asked for it.
TYPED_TEST_P(ToolkitContract, MinimizeIsReportedLaterFromTheEventLoop) {
    this->m_toolkit->Initialise(this->m_client);
    auto window = this->ShowWindow();
    window->Minimize();
    EXPECT_EQ(this->m_window.minimized, 0) << "reported from inside Minimize";
    EXPECT_TRUE(this->PassUntil([&] { return this->m_window.minimized > 0; })) << "never reported";
    TypeParam::Pass(*this->m_toolkit, 300ms);
    EXPECT_EQ(this->m_window.minimized, 1);
}

// The framework closes a window from inside its own report (minimizing closes the program's window): the peer
// is destroyed in the callback that reports on it, with its controls first, and nothing of it is used
// afterwards.
TYPED_TEST_P(ToolkitContract, AWindowMayBeDestroyedInItsMinimizeCallback) {
    this->m_toolkit->Initialise(this->m_client);
    auto& window = this->ShowWindowDestroyedByItsReport();
    window->Minimize();
    this->ExpectDestroyedByOneReport(window);
}

TYPED_TEST_P(ToolkitContract, AWindowMayBeDestroyedInItsCloseCallback) {
    this->m_toolkit->Initialise(this->m_client);
    auto& window = this->ShowWindowDestroyedByItsReport();
    TypeParam::AskToClose(*this->m_toolkit, *window);
    this->ExpectDestroyedByOneReport(window);
}

TYPED_TEST_P(ToolkitContract, ATimerFiresOnceWhenItsDelayHasPassed) {
    int fired = 0;
    auto timer = this->m_toolkit->StartTimer(300ms, [&] { ++fired; });
    ASSERT_TRUE(timer);
    TypeParam::Pass(*this->m_toolkit, 50ms);
    EXPECT_EQ(fired, 0) << "fired before its delay";
    EXPECT_TRUE(this->PassUntil([&] { return fired > 0; }, 5s));
    TypeParam::Pass(*this->m_toolkit, 700ms);
    EXPECT_EQ(fired, 1);
}

TYPED_TEST_P(ToolkitContract, DestroyingATimerCancelsIt) {
    int fired = 0;
    auto cancelled = this->m_toolkit->StartTimer(100ms, [&] { ++fired; });
    int witnessFired = 0;
    auto witness = this->m_toolkit->StartTimer(300ms, [&] { ++witnessFired; });
    cancelled.reset();
    EXPECT_TRUE(this->PassUntil([&] { return witnessFired > 0; }, 5s));
    EXPECT_EQ(fired, 0);
}

TYPED_TEST_P(ToolkitContract, ATimerMayBeDestroyedFromItsOwnCallback) {
    std::unique_ptr<Timer> timer;
    int fired = 0;
    timer = this->m_toolkit->StartTimer(10ms, [&] {
        ++fired;
        timer.reset();
    });
    EXPECT_TRUE(this->PassUntil([&] { return fired > 0; }, 5s));
    EXPECT_FALSE(timer);
    TypeParam::Pass(*this->m_toolkit, 100ms);
    EXPECT_EQ(fired, 1);
}

REGISTER_TYPED_TEST_SUITE_P(ToolkitContract, WithoutAClientOnlyTheFactoriesAndRunAreRefused,
                            RunReportsReadyOnceWhileRunningAndQuitEndsIt, AQuitBeforeRunIsKept,
                            AQuitBeforeInitialiseIsKept, MinimizeIsReportedLaterFromTheEventLoop,
                            AWindowMayBeDestroyedInItsMinimizeCallback,
                            AWindowMayBeDestroyedInItsCloseCallback, ATimerFiresOnceWhenItsDelayHasPassed,
                            DestroyingATimerCancelsIt, ATimerMayBeDestroyedFromItsOwnCallback);

} // namespace toolkit_tests
