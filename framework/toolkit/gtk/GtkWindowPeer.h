#pragma once

#include "toolkit/WindowPeer.h"
#include "toolkit/gtk/DeferredWindowDestroyer.h"
#include "toolkit/gtk/GlibPtr.h"
#include "toolkit/gtk/MainLoopCall.h"
#include "toolkit/gtk/MenuActions.h"
#include "toolkit/gtk/SignalHandlers.h"
#include "toolkit/gtk/WidgetStyle.h"

#include <gtk/gtk.h>

#include <memory>

namespace framework::toolkit::gtk {

// A GtkWindow, made hidden, holding a vertical box: the window's own menu bar (shown only while one is
// set) above the content area, where control peers sit at their frames. The peer must not outlive the
// toolkit that made it (its menu actions and its window's destruction belong to the toolkit).
//
// Events: the content area's size changes are reported as PeerResizing and PeerResized together, once
// the allocation is over (GTK cannot tell a drag from its end). GTK 4 does not tell where a toplevel is,
// so PeerMoved is never reported. Minimized, maximized, restored and the loss of full screen come from the
// toplevel's state, one report for each change, in that order of precedence.
//
// GTK's interactive inspector never opens from the window's keys (Ctrl+Shift+I, Ctrl+Shift+D): it would let
// anyone at the display change the live widgets.
//
// Destroying the peer may happen inside one of its own callbacks: the window is hidden and its handlers
// disconnected at once, and the GtkWindow is destroyed later, once the current event is handled.
class GtkWindowPeer final : public WindowPeer {
public:
    GtkWindowPeer(WindowPeerClient& client, MenuActions& menuActions, DeferredWindowDestroyer& destroyer);
    ~GtkWindowPeer() override;

    GtkWindow* Window() const { return m_window.get(); }

    void SetTitle(std::string_view title) override;
    void SetContentSize(Size size) override;
    // GTK 4 has no maximum window size: only the minimum takes effect.
    void SetSizeLimits(Size minimum, Size maximum) override;
    void SetResizable(bool resizable) override;
    void SetHasCloseButton(bool hasCloseButton) override;
    void SetFullScreen(bool fullScreen) override;
    void SetBackgroundColor(std::optional<Rgba> color) override;
    void SetMenuBar(MenuModel const* menuBar) override;
    // GTK 4 leaves the placement of windows to the window manager, which centres new windows or places
    // them by its own rule: there is nothing to ask of it.
    void CenterOnScreen() override {}

    void AddControl(ControlPeer& control) override;

    void Show() override;
    void Hide() override;
    void Minimize() override;
    void Maximize() override;
    void Restore() override;
    void Redraw() override;
    Size ContentSize() const override;

private:
    static void on_realize(GtkWidget* widget, gpointer self) noexcept;
    static void on_notify_state(GObject* surface, GParamSpec*, gpointer self) noexcept;
    static void on_notify_is_active(GObject* window, GParamSpec*, gpointer self) noexcept;
    static void on_notify_focus_widget(GObject* window, GParamSpec*, gpointer self) noexcept;
    static gboolean on_close_request(GtkWindow* window, gpointer self) noexcept;
    static gboolean on_enable_debugging(GtkWindow* window, gboolean toggle, gpointer self) noexcept;
    static void on_secondary_pressed(GtkGestureClick* gesture, int presses, double x, double y,
                                     gpointer self) noexcept;
    static void on_content_resized(int width, int height, gpointer self) noexcept;
    void ReportResize();

    WindowPeerClient& m_client;
    MenuActions& m_menuActions;
    DeferredWindowDestroyer& m_destroyer;
    GlibPtr<GtkWindow> m_window;
    GtkWidget* m_menuBar;
    GtkWidget* m_content;
    WidgetStyle m_background;
    SignalHandlers m_handlers;
    SignalHandlers m_surfaceHandlers;
    GdkToplevelState m_state{};
    Size m_contentSize;
    Size m_pendingResize;
    MainLoopCall m_resizeReport{[this] { ReportResize(); }};
    bool m_shown{false};
    // Expires when the peer is destroyed: a callback that calls the client twice checks it in between.
    std::shared_ptr<bool> m_lifetime{std::make_shared<bool>(true)};
};

} // namespace framework::toolkit::gtk
