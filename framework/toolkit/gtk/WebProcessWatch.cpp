#include "toolkit/gtk/WebProcessWatch.h"

#include <memory>

namespace framework::toolkit::gtk {

namespace {

// Run in a world of its own, so that the page's scripts neither see it nor can change what it does.
constexpr char kSignOfLife[] = "0";
constexpr char kWatchWorld[] = "dorvo-watch";

// One question in flight: its answer reaches the watch only while the question stands.
struct Question {
    GlibPtr<GCancellable> withdrawn;
    WebProcessWatch* watch;
};

} // namespace

WebProcessWatch::WebProcessWatch(WebKitWebView* view, WatchTimes times, std::function<void()> onUnresponsive)
    : m_view(view)
    , m_times(times)
    , m_onUnresponsive(std::move(onUnresponsive)) {}

WebProcessWatch::~WebProcessWatch() {
    Stop();
}

void WebProcessWatch::Start() {
    Stop();
    m_ask.Every(m_times.askEvery);
}

void WebProcessWatch::Stop() {
    m_ask.Cancel();
    if (m_question)
        g_cancellable_cancel(m_question.get());
    m_question.Reset();
    m_deadline.Cancel();
    m_waiting = false;
    m_webKitFoundUnresponsive = false;
}

void WebProcessWatch::WebKitFoundResponsive(bool responsive) {
    m_webKitFoundUnresponsive = !responsive;
    if (responsive) {
        // A question still open keeps its own deadline.
        if (!m_waiting)
            m_deadline.Cancel();
        return;
    }
    if (m_ask.IsScheduled())
        StartDeadline();
}

void WebProcessWatch::Ask() {
    // One question at a time: a process that has not answered the last one is already on the clock.
    if (m_waiting)
        return;
    m_waiting = true;
    m_question = GlibPtr<GCancellable>::Adopt(g_cancellable_new());
    auto question =
        std::make_unique<Question>(Question{GlibPtr<GCancellable>::Retain(m_question.get()), this});
    // The callback takes the question back, whatever the answer, the cancelled one included.
    webkit_web_view_evaluate_javascript(m_view, kSignOfLife, -1, kWatchWorld, nullptr, m_question.get(),
                                        on_answer, question.release());
    StartDeadline();
}

void WebProcessWatch::on_answer(GObject* view, GAsyncResult* result, gpointer data) noexcept {
    std::unique_ptr<Question> question(static_cast<Question*>(data));
    // The value, or the script's error, is of no interest: a script error is an answer too, the process ran
    // it.
    GlibPtr<JSCValue>::Adopt(
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr));
    if (!g_cancellable_is_cancelled(question->withdrawn.get()))
        question->watch->Answered();
}

void WebProcessWatch::Answered() {
    m_waiting = false;
    m_question.Reset();
    if (!m_webKitFoundUnresponsive)
        m_deadline.Cancel();
}

void WebProcessWatch::StartDeadline() {
    // A deadline already running stands.
    m_deadline.After(m_times.answerWithin);
}

void WebProcessWatch::DeadlinePassed() {
    // Nothing more is asked of a process about to be ended; Start begins again with the next page.
    Stop();
    m_onUnresponsive();
}

} // namespace framework::toolkit::gtk
