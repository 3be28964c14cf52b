#pragma once

#include "toolkit/gtk/GObjectPtr.h"
#include "toolkit/gtk/RenderingChoice.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

namespace framework::toolkit::gtk {

// A new web view in the run's ephemeral network session, drawn as the rendering choice says, its floating
// reference taken. WebKit keeps its default security settings and its sandbox.
GObjectPtr<GtkWidget> MakeWebView(WebKitNetworkSession* session, WebAcceleration acceleration);

} // namespace framework::toolkit::gtk
