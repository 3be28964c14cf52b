#pragma once

#include "toolkit/WebViewPeer.h"
#include "toolkit/gtk/NativeControl.h"

#include <webkit/webkit.h>

namespace framework::toolkit::gtk {

// A WebKitWebView made by MakeWebView (WebViewFactory.h), of which the peer takes a reference. WebKit keeps
// its default security settings and its sandbox: nothing is loosened for the page.
class GtkWebViewPeer final : public NativeControlPeerOf<WebViewPeer> {
public:
    GtkWebViewPeer(ControlPeerClient& client, WebViewPeerClient& webClient, GtkWidget* webView);

    void LoadHTML(PageBytes html, std::string_view basePath) override;
    bool RunEditingCommand(EditingCommand command) override;

private:
    WebViewPeerClient& m_webClient;
    WebKitWebView* View() const { return WEBKIT_WEB_VIEW(NativeView().Inner()); }
};

} // namespace framework::toolkit::gtk
