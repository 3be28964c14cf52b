#pragma once

#include "toolkit/WebViewPeer.h"
#include "toolkit/gtk/NativeControl.h"
#include "toolkit/gtk/SignalHandlers.h"
#include "toolkit/gtk/WebProcessWatch.h"

#include <webkit/webkit.h>

#include <chrono>
#include <string>

namespace framework::toolkit::gtk {

// A WebKitWebView made by MakeWebView (WebViewFactory.h), of which the peer takes a reference. WebKit keeps
// its default security settings and its sandbox: nothing is loosened for the page.
//
// The view is closed to everything but the page: its context menu keeps only what acts on the page
// (ContextMenuChoiceFor) and is not shown when nothing is left; print requests and file choosers are
// refused, new windows are never made, and the developer extras stay off. Script dialogs show nothing and
// keep no script waiting: alert returns, confirm answers false, prompt null.
//
// The view keeps its page: at top level it shows nothing but the page's own address (IsPageItself). Every
// navigation of the page's frames, and of the top level to the page's own address (a fragment, a reload),
// is the engine's; a response for another address at top level is refused, and a load that fails leaves
// the page as it was, without an error page. Nothing dropped on the view is taken.
//
// The web process is watched (WebProcessWatch) from each LoadHTML on: when it ends (a crash, the memory
// limit), the client hears why; when it does not answer for `times.answerWithin`, the view ends it and the
// client hears Unresponsive. An end the view did not ask for on its own (the engine ending every process at
// quit, the peer's destruction) is not reported. Destroying the peer ends its web process.
class GtkWebViewPeer final : public NativeControlPeerOf<WebViewPeer> {
public:
    GtkWebViewPeer(ControlPeerClient& client, WebViewPeerClient& webClient, GtkWidget* webView,
                   WatchTimes times = {});
    ~GtkWebViewPeer() override;

    void LoadHTML(PageBytes html, std::string_view basePath) override;
    bool RunEditingCommand(EditingCommand command) override;

private:
    static void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                          gpointer self) noexcept;
    static void on_notify_is_web_process_responsive(GObject* view, GParamSpec*, gpointer self) noexcept;
    static gboolean on_context_menu(WebKitWebView* view, WebKitContextMenu* menu, WebKitHitTestResult*,
                                    gpointer self) noexcept;
    static gboolean on_print(WebKitWebView* view, WebKitPrintOperation*, gpointer self) noexcept;
    static gboolean on_run_file_chooser(WebKitWebView* view, WebKitFileChooserRequest* request,
                                        gpointer self) noexcept;
    static GtkWidget* on_create(WebKitWebView* view, WebKitNavigationAction*, gpointer self) noexcept;
    static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self) noexcept;
    static gboolean on_load_failed(WebKitWebView* view, WebKitLoadEvent, char const* uri, GError* error,
                                   gpointer self) noexcept;
    static gboolean on_script_dialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer self) noexcept;

    void EndUnresponsiveWebProcess();

    WebViewPeerClient& m_webClient;
    SignalHandlers m_handlers;
    WebProcessWatch m_watch;
    std::string m_pageAddress;
    bool m_endingUnresponsive{false};
    WebKitWebView* View() const { return WEBKIT_WEB_VIEW(NativeView().Inner()); }
};

} // namespace framework::toolkit::gtk
