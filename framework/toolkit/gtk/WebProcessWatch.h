#pragma once

#include "toolkit/gtk/GlibPtr.h"
#include "toolkit/gtk/MainLoopCall.h"

#include <webkit/webkit.h>

#include <chrono>
#include <functional>

namespace framework::toolkit::gtk {

// How often a web view's process is asked for a sign of life, and how long it may go without answering.
struct WatchTimes {
    std::chrono::milliseconds askEvery{std::chrono::seconds(2)};
    std::chrono::milliseconds answerWithin{std::chrono::seconds(10)};
};

// Watches whether the web process of a view answers. WebKit looks at that only when input is sent to the
// view, so a page nobody touches would never be found frozen: while watching, the watch asks the process
// every `askEvery` for a sign of life of its own (a script of no effect, in a world apart from the page's)
// and also hears WebKit's own finding. When the process has not answered for `answerWithin`, from the
// question on or from WebKit's finding on, `onUnresponsive` is called once; an answer before that cancels
// it. The watch sleeps from Stop (or its construction) until Start.
class WebProcessWatch {
public:
    WebProcessWatch(WebKitWebView* view, WatchTimes times, std::function<void()> onUnresponsive);
    WebProcessWatch(WebProcessWatch const&) = delete;
    WebProcessWatch& operator=(WebProcessWatch const&) = delete;
    ~WebProcessWatch();

    // A page is on its way: watching starts, or starts again, with nothing outstanding.
    void Start();
    // The process ended, or the view is going: nothing is asked or reported until Start.
    void Stop();
    // WebKit's own finding (the view's is-web-process-responsive).
    void WebKitFoundResponsive(bool responsive);

    bool IsWaitingForAnswer() const { return m_waiting; }

private:
    static void on_answer(GObject* view, GAsyncResult* result, gpointer question) noexcept;

    void Ask();
    void Answered();
    void StartDeadline();
    void DeadlinePassed();

    WebKitWebView* m_view;
    WatchTimes m_times;
    std::function<void()> m_onUnresponsive;
    MainLoopCall m_ask{[this] { Ask(); }};
    // Cancelled when the question is withdrawn: its answer then comes to nobody.
    GlibPtr<GCancellable> m_question;
    MainLoopCall m_deadline{[this] { DeadlinePassed(); }};
    bool m_waiting{false};
    bool m_webKitFoundUnresponsive{false};
};

} // namespace framework::toolkit::gtk
