/*
 * Wraps a control peer's widgets. The outer widget is placed in the window's content area and
 * carries the control's visibility, sensitivity and tooltip, while the inner widget takes the
 * keyboard focus. A focus controller on the outer widget reports to the client when the focus
 * enters or leaves anywhere inside it.
 */
#include "toolkit/gtk/NativeControl.h"

#include "toolkit/gtk/ContentArea.h"

#include <string>

namespace framework::toolkit::gtk {

NativeControl::NativeControl(GtkWidget* outer, GtkWidget* inner, ControlPeerClient& client)
    : m_outer(GlibPtr<GtkWidget>::Adopt(GTK_WIDGET(g_object_ref_sink(outer))))
    , m_inner(inner ? inner : outer)
    , m_client(client) {
    // The controller sits on the outer widget, so focus moving to any of its descendants, the
    // inner widget included, counts as entering the control.
    auto* focus = gtk_event_controller_focus_new();
    gtk_widget_add_controller(m_outer.get(), focus);
    m_handlers.Connect(focus, "enter", on_enter, this);
    m_handlers.Connect(focus, "leave", on_leave, this);
}

NativeControl::~NativeControl() {
    // Disconnecting before unparenting means that focus lost by the unparenting is not reported to
    // a client that is being torn down.
    m_handlers.DisconnectAll();
    if (gtk_widget_get_parent(m_outer.get()))
        gtk_widget_unparent(m_outer.get());
}

void NativeControl::on_enter(GtkEventControllerFocus*, gpointer self) noexcept {
    static_cast<NativeControl*>(self)->m_client.PeerFocusReceived();
}

void NativeControl::on_leave(GtkEventControllerFocus*, gpointer self) noexcept {
    static_cast<NativeControl*>(self)->m_client.PeerFocusLost();
}

void NativeControl::SetFrame(Rect frame) {
    ContentAreaSetChildFrame(m_outer.get(), frame);
}

void NativeControl::SetVisible(bool visible) {
    gtk_widget_set_visible(m_outer.get(), visible);
}

void NativeControl::SetEnabled(bool enabled) {
    gtk_widget_set_sensitive(m_outer.get(), enabled);
}

void NativeControl::SetTooltip(std::string_view tooltip) {
    // An empty tooltip removes it. The temporary string lives until the end of the full
    // expression, which covers the call.
    gtk_widget_set_tooltip_text(m_outer.get(), tooltip.empty() ? nullptr : std::string(tooltip).c_str());
}

void NativeControl::SetFocusable(bool focusable) {
    gtk_widget_set_focusable(m_inner, focusable);
    // Nothing inside the control takes the focus either: GTK's own focus chain (Tab) would reach it.
    gtk_widget_set_can_focus(m_outer.get(), focusable);
}

void NativeControl::GrabFocus() {
    gtk_widget_grab_focus(m_inner);
}

bool NativeControl::HasFocus() const {
    auto* root = gtk_widget_get_root(m_outer.get());
    auto* focus = root ? gtk_root_get_focus(root) : nullptr;
    // The focus counts when it is on the outer widget or any descendant of it; a widget that is in
    // no window has no root and reports false.
    return focus && (focus == m_outer.get() || gtk_widget_is_ancestor(focus, m_outer.get()));
}

} // namespace framework::toolkit::gtk
