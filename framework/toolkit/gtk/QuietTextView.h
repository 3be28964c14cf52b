#pragma once

#include "toolkit/gtk/SignalHandlers.h"

#include <gtk/gtk.h>

namespace framework::toolkit::gtk {

// Takes from `view` the keys of GTK's text views that open something over the display or show its caret:
// its own menu (Shift+F10, the menu key), the emoji chooser (Ctrl+., Ctrl+;) and caret browsing (F7). The
// keys then go on as ordinary keys. Caret browsing is refused through `handlers`, which must not outlive
// the view's owner.
//
// WebKit translates each key of a web view through a text view of its own, a child of the web view: left
// as it is, that view opens its menu and emoji chooser at the top left of the window, and F7 shows its
// caret, whose blink then asserts and aborts the process.
void QuietTextView(GtkTextView* view, SignalHandlers& handlers);

// The same for every text view among the children of `widget`, which moreover take no focus: they are the
// widget's helpers, not places for the keys.
void QuietChildTextViews(GtkWidget* widget, SignalHandlers& handlers);

} // namespace framework::toolkit::gtk
