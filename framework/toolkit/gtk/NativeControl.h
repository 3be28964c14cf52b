#pragma once

#include "toolkit/ControlPeer.h"
#include "toolkit/gtk/GObjectPtr.h"
#include "toolkit/gtk/SignalHandlers.h"

#include <gtk/gtk.h>

#include <string_view>

namespace framework::toolkit::gtk {

// What the web-view and text-view peers share: the widget placed in the window (`outer`), the widget
// that takes the keyboard focus (`inner`, a descendant, or nullptr when it is `outer` itself), the frame,
// and the focus reports. It takes the floating reference of `outer`.
class NativeControl {
public:
    NativeControl(GtkWidget* outer, GtkWidget* inner, ControlPeerClient& client);
    NativeControl(NativeControl const&) = delete;
    NativeControl& operator=(NativeControl const&) = delete;
    // Disconnects the focus reports first, then takes the widget out of its window.
    ~NativeControl();

    GtkWidget* Outer() const { return m_outer.get(); }
    GtkWidget* Inner() const { return m_inner; }

    void SetFrame(Rect frame);
    void SetVisible(bool visible);
    void SetEnabled(bool enabled);
    void SetTooltip(std::string_view tooltip);
    void SetFocusable(bool focusable);
    void GrabFocus();
    bool HasFocus() const;

private:
    static void on_enter(GtkEventControllerFocus*, gpointer self);
    static void on_leave(GtkEventControllerFocus*, gpointer self);

    GObjectPtr<GtkWidget> m_outer;
    GtkWidget* m_inner;
    ControlPeerClient& m_client;
    SignalHandlers m_handlers;
};

// Implemented by every control peer of this toolkit, so that a window can place its native widget.
class NativeControlPeer {
public:
    virtual ~NativeControlPeer() = default;
    virtual NativeControl& Native() = 0;
};

} // namespace framework::toolkit::gtk
