#pragma once

#include "toolkit/WebViewPeer.h"
#include "toolkit/gtk/NativeControl.h"

#include <webkit/webkit.h>

namespace framework::toolkit::gtk {

// A WebKitWebView in the run's shared ephemeral network session. WebKit keeps its default security
// settings and its sandbox: nothing is loosened for the page.
class GtkWebViewPeer final : public WebViewPeer, public NativeControlPeer {
public:
    GtkWebViewPeer(ControlPeerClient& client, WebKitNetworkSession* session);

    NativeControl& Native() override { return m_native; }

    void LoadHTML(std::string_view html, std::string_view baseUri) override;
    void SetFrame(Rect frame) override { m_native.SetFrame(frame); }
    void SetVisible(bool visible) override { m_native.SetVisible(visible); }
    void SetEnabled(bool enabled) override { m_native.SetEnabled(enabled); }
    void SetTooltip(std::string_view tooltip) override { m_native.SetTooltip(tooltip); }
    void SetFocusable(bool focusable) override { m_native.SetFocusable(focusable); }
    void GrabFocus() override { m_native.GrabFocus(); }
    bool HasFocus() const override { return m_native.HasFocus(); }
    bool RunEditingCommand(EditingCommand command) override;

private:
    WebKitWebView* View() const { return WEBKIT_WEB_VIEW(m_native.Inner()); }

    NativeControl m_native;
};

} // namespace framework::toolkit::gtk
