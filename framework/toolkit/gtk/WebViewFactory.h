#pragma once

#include "toolkit/gtk/GlibPtr.h"
#include "toolkit/gtk/RenderingChoice.h"
#include "toolkit/gtk/WebEngine.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

namespace framework::toolkit::gtk {

// A new web view of the run's web engine, drawn as the rendering choice says, reading an undeclared page as
// UTF-8, with the developer extras off, its floating reference taken. WebKit keeps its default security
// settings and its sandbox.
GlibPtr<GtkWidget> MakeWebView(WebEngine& engine, WebAcceleration acceleration);

} // namespace framework::toolkit::gtk
