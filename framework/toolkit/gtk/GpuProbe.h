#pragma once

#include "toolkit/gtk/RenderingChoice.h"

namespace framework::toolkit::gtk {

// Whether this machine has a GPU to draw with: a DRM render node (/dev/dri/renderD*) that this process can
// open. Cheap on purpose: no GL context is made just to ask.
GpuPresence ProbeGpu();

// The rendering choice for this run, from the probe and the process's environment, and put into effect
// for GTK: GSK_RENDERER, the running GTK's switch for GDK without GL (GdkGlOffSwitch) and
// WEBKIT_DISABLE_DMABUF_RENDERER are set here when the choice asks for the cairo renderer and GDK without GL,
// and WEBKIT_WEB_RENDER_DEVICE_FILE when it names no render node. Call it once, before GTK opens the display
// and before the web engine starts its threads.
RenderingChoice ApplyRenderingChoice();

} // namespace framework::toolkit::gtk
