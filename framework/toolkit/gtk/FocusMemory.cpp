#include "toolkit/gtk/FocusMemory.h"

#include "toolkit/gtk/GlibPtr.h"

namespace framework::toolkit::gtk {

namespace {

constexpr char kRememberedFocus[] = "dorvo-remembered-focus";

// A weak reference: the remembered widget may go away before the window does.
struct RememberedFocus {
    GWeakRef widget;
};

void FreeRememberedFocus(gpointer data) {
    auto* remembered = static_cast<RememberedFocus*>(data);
    g_weak_ref_clear(&remembered->widget);
    g_free(remembered);
}

// A menu's popover, or the menu bar itself, which keeps the focus on its item once the popover closes.
bool InMenu(GtkWidget* widget) {
    return gtk_widget_get_ancestor(widget, GTK_TYPE_POPOVER) != nullptr ||
           gtk_widget_get_ancestor(widget, GTK_TYPE_POPOVER_MENU_BAR) != nullptr;
}

gboolean on_restore_focus(gpointer data) noexcept {
    auto* window = GTK_WINDOW(data);
    auto* focus = gtk_root_get_focus(GTK_ROOT(window));
    auto* remembered = static_cast<RememberedFocus*>(g_object_get_data(G_OBJECT(window), kRememberedFocus));
    if (remembered && (!focus || InMenu(focus))) {
        auto widget = GlibPtr<GtkWidget>::Adopt(GTK_WIDGET(g_weak_ref_get(&remembered->widget)));
        if (widget && gtk_widget_get_root(widget.get()) == GTK_ROOT(window))
            gtk_widget_grab_focus(widget.get());
    }
    return G_SOURCE_REMOVE;
}

} // namespace

void RememberFocus(GtkWindow* window) {
    auto* focus = gtk_root_get_focus(GTK_ROOT(window));
    if (!focus || InMenu(focus))
        return;
    auto* remembered = g_new0(RememberedFocus, 1);
    g_weak_ref_init(&remembered->widget, focus);
    g_object_set_data_full(G_OBJECT(window), kRememberedFocus, remembered, FreeRememberedFocus);
}

void RestoreFocusAfterMenu() {
    auto* toplevels = gtk_window_get_toplevels();
    for (guint index = 0, count = g_list_model_get_n_items(toplevels); index < count; ++index) {
        auto window = GlibPtr<GtkWindow>::Adopt(GTK_WINDOW(g_list_model_get_item(toplevels, index)));
        if (gtk_window_is_active(window.get())) {
            RestoreFocusLater(window.get());
            return;
        }
    }
}

void RestoreFocusLater(GtkWindow* window) {
    g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, on_restore_focus, g_object_ref(window), g_object_unref);
}

} // namespace framework::toolkit::gtk
