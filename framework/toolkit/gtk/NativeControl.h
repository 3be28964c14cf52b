#pragma once

#include "toolkit/ControlPeer.h"
#include "toolkit/gtk/GlibPtr.h"
#include "toolkit/gtk/SignalHandlers.h"

#include <gtk/gtk.h>

#include <string_view>

namespace framework::toolkit::gtk {

// What the web-view and text-view peers share: the widget placed in the window (`outer`), the widget
// that takes the keyboard focus (`inner`, a descendant, or nullptr when it is `outer` itself), the frame,
// and the focus reports. It holds `outer` by a reference of its own: a widget still floating (just made) is
// sunk into it, and any other gains a reference, so whatever reference the caller holds stays the caller's.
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
    static void on_enter(GtkEventControllerFocus*, gpointer self) noexcept;
    static void on_leave(GtkEventControllerFocus*, gpointer self) noexcept;

    GlibPtr<GtkWidget> m_outer;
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

// A control peer of this toolkit for the peer interface `Interface`: it owns the NativeControl, to which the
// operations every control shares go.
template <class Interface>
class NativeControlPeerOf : public Interface, public NativeControlPeer {
public:
    NativeControl& Native() override { return m_native; }

    void SetFrame(Rect frame) override { m_native.SetFrame(frame); }
    void SetVisible(bool visible) override { m_native.SetVisible(visible); }
    void SetEnabled(bool enabled) override { m_native.SetEnabled(enabled); }
    void SetTooltip(std::string_view tooltip) override { m_native.SetTooltip(tooltip); }
    void SetFocusable(bool focusable) override { m_native.SetFocusable(focusable); }
    void GrabFocus() override { m_native.GrabFocus(); }
    bool HasFocus() const override { return m_native.HasFocus(); }

protected:
    NativeControlPeerOf(GtkWidget* outer, GtkWidget* inner, ControlPeerClient& client)
        : m_native(outer, inner, client) {}

    NativeControl const& NativeView() const { return m_native; }

private:
    NativeControl m_native;
};

} // namespace framework::toolkit::gtk
