#pragma once

#include <gtk/gtk.h>

// Choosing from a menu moves the keyboard focus into the menu's popover; afterwards it must go back to the
// widget that had it, as the user expects of a menu command.
namespace framework::toolkit::gtk {

// Remembers the window's focus widget, unless it lies in a menu (a popover or the menu bar). Called on each
// focus change.
void RememberFocus(GtkWindow* window);

// Once the current events are handled, gives the focus back to the remembered widget of the active
// toplevel window, when the focus is then nowhere or still in a menu.
void RestoreFocusAfterMenu();

// The same for `window`. Called when its focus went nowhere: Tab from the last control that takes the
// focus leaves GTK's focus chain, and the keys typed next would reach no one. The restore goes with the
// window: it never runs on a window that is gone.
void RestoreFocusLater(GtkWindow* window);

} // namespace framework::toolkit::gtk
