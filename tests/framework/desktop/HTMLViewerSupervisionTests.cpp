/*
 * Checks how a DesktopHTMLViewer brings its page back after the recording toolkit reports that the
 * page's web process ended. Each test drives the toolkit's clock by hand and counts the loads the
 * first recorded web view receives, so a pause is the time between the end and the next load. The
 * tests check five things. The pause doubles with each end and is held at a minute, and a minute
 * of the page staying up starts it over. Each end prints one stderr line. The return reuses the
 * kept text and base path. Repeated ends while a return is pending change nothing, a newly loaded
 * page replaces the pending one, and closing the viewer cancels its return.
 */
#include "DesktopTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace desktop_tests {
namespace {

using namespace std::chrono_literals;
using framework::toolkit::WebProcessEnd;
using testing_support::RecordingWebView;

// A viewer showing a page, whose web process the tests end as WebKit would, with the toolkit's clock in
// their hands.
class ViewerSupervision : public DesktopRun {
protected:
    void SetUp() override {
        DesktopRun::SetUp();
        m_viewer = NewControl<DesktopHTMLViewer>("PageViewer");
        // This LoadPage is load one, so Loads() starts at 1 and each return of the page adds one;
        // the tests count from there.
        m_viewer->LoadPage(kPage, make<FolderItem>(kBasePath));
    }
    void TearDown() override {
        // The viewer is released before the base teardown runs, while the run set up by
        // DesktopRun::SetUp is still in place.
        m_viewer = nullptr;
        DesktopRun::TearDown();
    }

    // Index 0 is the web view recorded first; the tests treat it as m_viewer's, so a second viewer
    // made inside a test is reached through back() instead.
    RecordingWebView& Native() { return *Toolkit().WebViews().at(0); }
    std::size_t Loads() { return Native().loads.size(); }

    // Ends the web process, then finds the pause after which the page is shown again, to the millisecond,
    // up to two minutes; nullopt when it is not shown again in that time.
    std::optional<std::chrono::milliseconds> PauseAfterEnd(WebProcessEnd why = WebProcessEnd::Crashed) {
        // The load count before the end is the baseline; any load past it is the page coming back.
        auto const before = Loads();
        Native().RaiseWebProcessEnded(why);
        // Steps of 1 ms: waited holds the time already advanced before this step, so a load seen
        // after the 1000th step (waited = 999 ms) returns 1000 ms, exactly one second.
        for (std::chrono::milliseconds waited{0}; waited < 120s; waited += 1ms) {
            Toolkit().AdvanceTime(1ms);
            if (Loads() > before)
                return waited + 1ms;
        }
        return std::nullopt;
    }

    static constexpr char kPage[] = "<p style='color:red'>kept page</p>";
    static constexpr char kBasePath[] = "/tmp/some folder/base.html";
    Ref<DesktopHTMLViewer> m_viewer;
};

TEST_F(ViewerSupervision, ThePauseDoublesUpToAMinuteWhileTheProcessKeepsFailing) {
    // Each end doubles the pause from one second; 32 s would double to 64 s, which is held at 60
    // s, and it stays there for the later ends.
    std::vector<std::chrono::milliseconds> const expected = {1s, 2s, 4s, 8s, 16s, 32s, 60s, 60s, 60s};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("end " + std::to_string(i + 1));
        EXPECT_EQ(PauseAfterEnd(), expected[i]);
        // Ends again within the good spell, though not at once.
        Toolkit().AdvanceTime(59s);
    }
}

TEST_F(ViewerSupervision, AMinuteOfGoodSpellBringsThePauseBackToOneSecond) {
    struct Case {
        char const* what;
        std::chrono::milliseconds upBeforeTheNextEnd;
        std::chrono::milliseconds nextPause;
    };
    Case const cases[] = {
        {"a second short of the spell", 59s, 4s},
        {"the whole spell", 60s, 1s},
        {"longer than the spell", 10min, 1s},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh series each time: first a full good spell, then two ends in a row.
        Toolkit().AdvanceTime(60s);
        // The 60 s just advanced leaves any earlier case's series behind, so the first end of
        // every case gives one second.
        ASSERT_EQ(PauseAfterEnd(), 1s);
        ASSERT_EQ(PauseAfterEnd(), 2s);
        // The page came back 2 s after the second end and now stays up this long before the third.
        // 59 s keeps the series going (next pause 4 s); 60 s or more starts it over at 1 s.
        Toolkit().AdvanceTime(c.upBeforeTheNextEnd);
        EXPECT_EQ(PauseAfterEnd(), c.nextPause);
    }
}

TEST_F(ViewerSupervision, EachEndIsOneLineNamingWhatHappenedAndWhenThePageComesBack) {
    struct Case {
        WebProcessEnd why;
        char const* line;
    };
    Case const cases[] = {
        {WebProcessEnd::Crashed,
         "dorvo-test: the web process of the page in PageViewer crashed; the page is shown again in 1 s\n"},
        {WebProcessEnd::MemoryLimit,
         "dorvo-test: the web process of the page in PageViewer went past its memory "
         "limit and was ended; the page is shown again in 2 s\n"},
        {WebProcessEnd::Unresponsive,
         "dorvo-test: the web process of the page in PageViewer stopped answering "
         "and was ended; the page is shown again in 4 s\n"},
    };
    for (auto const& c : cases) {
        ::testing::internal::CaptureStderr();
        // No full good spell passes between these ends, so the announced pauses run 1, 2 and 4 s
        // whatever the cause.
        Native().RaiseWebProcessEnded(c.why);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
        // Lets the pending pause run out before the next end, so that end is not reported during a
        // return; the doubling in the expected lines shows the series was not reset.
        Toolkit().AdvanceTime(RecoveryPause::kLongest);
    }
}

TEST_F(ViewerSupervision, ThePageShownAgainIsTheKeptTextAndBaseNeverTheBaseFile) {
    ASSERT_EQ(PauseAfterEnd(), 1s);
    // One load from SetUp and one from the return.
    ASSERT_EQ(Loads(), 2u);
    auto const& first = Native().loads.front();
    auto const& again = Native().loads.back();
    ASSERT_TRUE(again.html);
    EXPECT_EQ(*again.html, kPage);
    // Compares the html handles themselves, not only their text.
    EXPECT_EQ(again.html, first.html) << "the kept text itself, shared, not a copy";
    // The base path, space included, is handed over as given; the page is rebuilt from the kept
    // text rather than read from that file.
    EXPECT_EQ(again.basePath, kBasePath);
}

TEST_F(ViewerSupervision, AnEndReportedAgainWhileThePageIsOnItsWayBackChangesNothing) {
    ::testing::internal::CaptureStderr();
    Native().RaiseWebProcessEnded(WebProcessEnd::Crashed);
    Toolkit().AdvanceTime(500ms);
    // Raised halfway through the one-second pause started by the crash; it prints nothing and
    // starts no pause of its own.
    Native().RaiseWebProcessEnded(WebProcessEnd::MemoryLimit);
    auto const lines = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    Toolkit().AdvanceTime(500ms);
    // 500 + 500 ms completes the crash's one-second pause, measured from the first end.
    EXPECT_EQ(Loads(), 2u) << "shown again once, after the first end's pause";
    Toolkit().AdvanceTime(RecoveryPause::kLongest);
    // A full longest pause later nothing more has loaded, so the second end left no pending
    // return.
    EXPECT_EQ(Loads(), 2u);
}

TEST_F(ViewerSupervision, ANewPageTakesThePlaceOfOneOnItsWayBack) {
    Native().RaiseWebProcessEnded(WebProcessEnd::Crashed);
    // A new page loaded while the kept one is still waiting to come back.
    m_viewer->LoadPage("<p>new page</p>", nullptr);
    Toolkit().AdvanceTime(RecoveryPause::kLongest);
    // The SetUp load plus one for the new page; the kept page does not come back on top of it.
    ASSERT_EQ(Loads(), 2u);
    EXPECT_EQ(*Native().loads.back().html, "<p>new page</p>");
}

TEST_F(ViewerSupervision, ClosingTheViewerCancelsThePageOnItsWayBack) {
    auto closing = NewControl<DesktopHTMLViewer>("ClosingViewer");
    // Taken right after this viewer is made, so back() is its web view, not the fixture's.
    auto& native = *Toolkit().WebViews().back();
    closing->LoadPage("<p>page</p>", nullptr);
    native.RaiseWebProcessEnded(WebProcessEnd::Crashed);
    // Counted after the end, so the return's timer is included in the figure.
    auto const pendingBeforeClose = Toolkit().Clock().PendingTimers();
    closing->_Close();
    EXPECT_EQ(Toolkit().Clock().PendingTimers(), pendingBeforeClose - 1) << "the page's return is cancelled";
    // Gone altogether: a timer left behind would call into a destroyed viewer here.
    closing = nullptr;
    ::testing::internal::CaptureStderr();
    // Twice the longest pause is past any pause this one crash could start, and stderr stays
    // empty.
    Toolkit().AdvanceTime(RecoveryPause::kLongest * 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // Loads() reads the fixture viewer's web view, which this test never touches.
    EXPECT_EQ(Loads(), 1u) << "the other viewer's page stays as it is";
}

} // namespace
} // namespace desktop_tests
