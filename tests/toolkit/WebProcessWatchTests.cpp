#include "RecordingClients.h"

#include "toolkit/Toolkit.h"
#include "toolkit/gtk/GlibPtr.h"
#include "toolkit/gtk/GtkToolkitChoice.h"
#include "toolkit/gtk/WebProcessWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace toolkit_tests {

namespace {

using namespace std::chrono_literals;
using framework::toolkit::gtk::GlibPtr;
using framework::toolkit::gtk::WatchTimes;
using framework::toolkit::gtk::WebProcessWatch;

// Short times, so that a test sees several questions and a deadline pass within seconds.
constexpr WatchTimes kQuickWatch{.askEvery = 200ms, .answerWithin = 2s};

// A web view in a window of its own, showing `page`, watched with kQuickWatch; the test runs the events.
class WebProcessWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_toolkit = framework::toolkit::gtk::MakeGtkToolkit();
        m_toolkit->PrepareWebEngine();
        m_toolkit->Initialise(m_client);
        m_window = GlibPtr<GtkWindow>::Retain(GTK_WINDOW(gtk_window_new()));
        m_view = WEBKIT_WEB_VIEW(webkit_web_view_new());
        gtk_window_set_child(m_window.get(), GTK_WIDGET(m_view));
        gtk_window_present(m_window.get());
        m_watch = std::make_unique<WebProcessWatch>(m_view, kQuickWatch, [this] { ++m_unresponsive; });
    }

    void TearDown() override {
        m_watch.reset();
        webkit_web_view_terminate_web_process(m_view);
        gtk_window_destroy(m_window.get());
    }

    void Show(std::string const& script) {
        auto const page = "<html><body><script>" + script + "</script></body></html>";
        webkit_web_view_load_html(m_view, page.c_str(), "about:blank");
        m_watch->Start();
    }

    void RunFor(std::chrono::milliseconds time) {
        auto const until = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < until) {
            m_toolkit->ProcessEvents(false);
            std::this_thread::sleep_for(2ms);
        }
    }

    std::unique_ptr<Toolkit> m_toolkit;
    RecordingToolkitClient m_client;
    GlibPtr<GtkWindow> m_window;
    WebKitWebView* m_view{nullptr};
    std::unique_ptr<WebProcessWatch> m_watch;
    int m_unresponsive{0};
};

// Nobody touches the view: the watch's own questions find a page that never answers again, once.
TEST_F(WebProcessWatchTest, APageFrozenWithNobodyAtTheScreenIsFoundOnce) {
    Show("setTimeout(() => { while (true) {} }, 500);");
    RunFor(5s);
    EXPECT_EQ(m_unresponsive, 1);
}

// A page busy for a while at a time answers each question late, but within the limit: never reported,
// however long it goes on. Each answer cancels the deadline of its question.
TEST_F(WebProcessWatchTest, APageThatAnswersLateButInTimeIsNeverReported) {
    Show("setInterval(() => { const start = Date.now(); while (Date.now() - start < 700) {} }, 900);");
    RunFor(7s);
    EXPECT_EQ(m_unresponsive, 0);
    EXPECT_TRUE(webkit_web_view_get_is_web_process_responsive(m_view));
}

// Stopped, the watch asks nothing and reports nothing, a frozen page included; started again, it watches.
TEST_F(WebProcessWatchTest, AStoppedWatchReportsNothing) {
    Show("setTimeout(() => { while (true) {} }, 300);");
    m_watch->Stop();
    RunFor(4s);
    EXPECT_EQ(m_unresponsive, 0);
    EXPECT_FALSE(m_watch->IsWaitingForAnswer());
}

} // namespace

} // namespace toolkit_tests
