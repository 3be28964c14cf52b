#pragma once

#include "toolkit/WebViewPeer.h"
#include "toolkit/gtk/GlibTimer.h"
#include "toolkit/gtk/NativeControl.h"
#include "toolkit/gtk/SignalHandlers.h"

#include <webkit/webkit.h>

#include <chrono>
#include <memory>

namespace framework::toolkit::gtk {

// A WebKitWebView made by MakeWebView (WebViewFactory.h), of which the peer takes a reference. WebKit keeps
// its default security settings and its sandbox: nothing is loosened for the page.
//
// The view is closed to everything but the page: its context menu keeps only what acts on the page
// (ContextMenuChoiceFor) and is not shown when nothing is left; print requests and file choosers are
// refused, new windows are never made, and the developer extras stay off.
//
// The web process is watched: when it ends (a crash, the memory limit), the client hears why; when it stops
// answering and stays so for kUnresponsiveLimit, the view ends it and the client hears Unresponsive. An end
// the view did not ask for on its own (the engine ending every process at quit, the peer's destruction) is
// not reported. Destroying the peer ends its web process.
class GtkWebViewPeer final : public NativeControlPeerOf<WebViewPeer> {
public:
    static constexpr std::chrono::seconds kUnresponsiveLimit{10};

    GtkWebViewPeer(ControlPeerClient& client, WebViewPeerClient& webClient, GtkWidget* webView);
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

    void EndUnresponsiveWebProcess();

    WebViewPeerClient& m_webClient;
    SignalHandlers m_handlers;
    std::unique_ptr<GlibTimer> m_unresponsiveTimer;
    bool m_endingUnresponsive{false};
    WebKitWebView* View() const { return WEBKIT_WEB_VIEW(NativeView().Inner()); }
};

} // namespace framework::toolkit::gtk
