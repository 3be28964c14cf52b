#pragma once

#include "toolkit/Toolkit.h"

namespace framework::toolkit::gtk {

// From now on, when the X display the toolkit opened goes away (the X server ended or the connection
// broke), `client` hears DisplayLost with the display's name, and the process ends with status 1: Xlib
// allows nothing else once the connection is lost. GDK's own handler would end it silently, leaving the
// run's temporary folder behind. A later call changes the client; nullptr: nobody hears, the process still
// ends. Does nothing on another backend.
void WatchDisplayLoss(ToolkitClient* client);

} // namespace framework::toolkit::gtk
