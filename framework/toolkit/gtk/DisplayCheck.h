#pragma once

namespace framework::toolkit::gtk {

// Opens the display GTK is to use (gtk_init_check); once it is open, later calls return at once. Comes
// before anything else of GTK or WebKit is used: without a display they fail in ways that cannot be caught,
// and the web engine would start its processes for nothing. Raises RuntimeException naming the display
// when it cannot be opened, on every call.
void OpenDisplay();

} // namespace framework::toolkit::gtk
