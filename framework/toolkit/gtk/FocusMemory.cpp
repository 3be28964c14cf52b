#include "toolkit/gtk/FocusMemory.h"

#include "toolkit/gtk/GlibPtr.h"
#include "toolkit/gtk/MainLoopCall.h"

#include <memory>

namespace framework::toolkit::gtk {

namespace {

constexpr char kRememberedFocus[] = "dorvo-remembered-focus";
constexpr char kFocusRestore[] = "dorvo-focus-restore";

// A weak reference: the remembered widget may go away before the window does.
class RememberedFocus {
public:
    explicit RememberedFocus(GtkWidget* widget) { g_weak_ref_init(&m_widget, widget); }
    RememberedFocus(RememberedFocus const&) = delete;
    RememberedFocus& operator=(RememberedFocus const&) = delete;
    ~RememberedFocus() { g_weak_ref_clear(&m_widget); }

    // The widget while it lives, else null.
    GlibPtr<GtkWidget> Widget() { return GlibPtr<GtkWidget>::Adopt(GTK_WIDGET(g_weak_ref_get(&m_widget))); }

private:
    GWeakRef m_widget;
};

// A menu's popover, or the menu bar itself, which keeps the focus on its item once the popover closes.
bool InMenu(GtkWidget* widget) {
    return gtk_widget_get_ancestor(widget, GTK_TYPE_POPOVER) != nullptr ||
           gtk_widget_get_ancestor(widget, GTK_TYPE_POPOVER_MENU_BAR) != nullptr;
}

void RestoreFocus(GtkWindow* window) {
    auto* focus = gtk_root_get_focus(GTK_ROOT(window));
    auto* remembered = static_cast<RememberedFocus*>(g_object_get_data(G_OBJECT(window), kRememberedFocus));
    if (remembered && (!focus || InMenu(focus))) {
        auto const widget = remembered->Widget();
        if (widget && gtk_widget_get_root(widget.get()) == GTK_ROOT(window))
            gtk_widget_grab_focus(widget.get());
    }
}

} // namespace

void RememberFocus(GtkWindow* window) {
    auto* focus = gtk_root_get_focus(GTK_ROOT(window));
    if (!focus || InMenu(focus))
        return;
    g_object_set_data_full(G_OBJECT(window), kRememberedFocus,
                           std::make_unique<RememberedFocus>(focus).release(),
                           DeleteHandedOver<RememberedFocus>);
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
    // The window keeps its restore, so that the restore never runs once the window is gone; one restore
    // still to come serves every request made before it runs.
    auto* restore = static_cast<MainLoopCall*>(g_object_get_data(G_OBJECT(window), kFocusRestore));
    if (!restore) {
        auto made = std::make_unique<MainLoopCall>([window] { RestoreFocus(window); });
        restore = made.get();
        g_object_set_data_full(G_OBJECT(window), kFocusRestore, made.release(),
                               DeleteHandedOver<MainLoopCall>);
    }
    restore->Soon();
}

} // namespace framework::toolkit::gtk
