#include "toolkit/gtk/QuietTextView.h"

#include <iterator>

namespace framework::toolkit::gtk {

namespace {

// The text view's actions that open a popover, by their names in GTK's class.
constexpr char const* kPopupActions[] = {"menu.popup", "misc.insert-emoji"};
static_assert(std::size(kPopupActions) == 2);

void on_toggle_cursor_visible(GtkTextView* view, gpointer) noexcept {
    g_signal_stop_emission_by_name(view, "toggle-cursor-visible");
}

} // namespace

void QuietTextView(GtkTextView* view, SignalHandlers& handlers) {
    for (auto const* action : kPopupActions)
        gtk_widget_action_set_enabled(GTK_WIDGET(view), action, FALSE);
    handlers.Connect(view, "toggle-cursor-visible", on_toggle_cursor_visible, nullptr);
}

void QuietChildTextViews(GtkWidget* widget, SignalHandlers& handlers) {
    for (auto* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child)) {
        if (!GTK_IS_TEXT_VIEW(child))
            continue;
        QuietTextView(GTK_TEXT_VIEW(child), handlers);
        // A helper of its parent, never a place for the focus: GTK's focus chain (Tab) would move into it,
        // and the keys typed next would go there instead of to the parent.
        gtk_widget_set_focusable(child, FALSE);
        gtk_widget_set_can_focus(child, FALSE);
    }
}

} // namespace framework::toolkit::gtk
