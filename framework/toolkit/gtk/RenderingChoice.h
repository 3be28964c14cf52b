#pragma once

#include <functional>
#include <string_view>

// How the page and the window are drawn, chosen once at start-up from the machine. Pure, without GTK or
// WebKit, so that it can be tested as a table; the probe for a GPU is separate (GpuProbe.h).
namespace framework::toolkit::gtk {

enum class GpuPresence { Absent, Present };

// Reads one environment variable: nullptr when it is not set.
using EnvironmentReader = std::function<char const*(std::string_view name)>;

enum class GtkRenderer {
    ToolkitDefault, // GSK_RENDERER is left as it is.
    Cairo,          // GSK_RENDERER=cairo is set before GTK draws its first window.
};

enum class GdkGl {
    ToolkitDefault, // GDK_DEBUG and GDK_DISABLE are left as they are.
    Off,            // GdkGlOffSwitch() is set before GTK opens the display: no GL driver is loaded at all.
};

enum class WebAcceleration {
    ToolkitDefault, // The web view's hardware-acceleration policy is left at WebKit's default.
    Never,          // The web view draws its content without hardware acceleration.
};

// Which DRM render node WebKit's UI process names to the web process. WebKit finds it by initialising an EGL
// display of its own in the UI process (loading the GL driver, and for software GL its LLVM), during the
// first page load, only to hand the node's path on; with no GPU there is none to find.
enum class WebRenderNode {
    FoundByWebKit, // WEBKIT_WEB_RENDER_DEVICE_FILE is left as it is.
    None, // WEBKIT_WEB_RENDER_DEVICE_FILE names a file that is no DRM node (kNoRenderNode): the UI process
          // initialises no EGL, and the web process, which matches the path against the machine's DRM
          // devices, gets no device, as it would from WebKit's own search here, and picks its own display.
};

// The path handed to WebKit when there is no render node: a file every system has, which no DRM device is.
inline constexpr char kNoRenderNode[] = "/dev/null";

struct RenderingChoice {
    GtkRenderer gtkRenderer{GtkRenderer::ToolkitDefault};
    WebAcceleration webAcceleration{WebAcceleration::ToolkitDefault};
    GdkGl gdkGl{GdkGl::ToolkitDefault};
    WebRenderNode webRenderNode{WebRenderNode::FoundByWebKit};

    bool operator==(RenderingChoice const&) const = default;
};

// Without a GPU, software GL does the drawing, and there GTK's cairo renderer and WebKit without hardware
// acceleration put the page on the screen sooner and in less memory, and with the cairo renderer GDK needs
// no GL either (it would load the software driver only to pick a visual), nor does WebKit without
// acceleration; with a GPU the toolkit's defaults stay.
// Software GL forced by the environment (LIBGL_ALWAYS_SOFTWARE, or GALLIUM_DRIVER naming a software
// driver) counts as no GPU. The user's own choice wins: a non-empty GSK_RENDERER keeps GTK's renderer and
// its GL, any of WebKit's own rendering variables (kWebKitRenderingVariables) keeps WebKit's and GDK's GL,
// and a non-empty GDK_DEBUG or GDK_DISABLE keeps GDK's GL. Where GDK goes without GL, WebKit's UI process is
// told of no render node (WebRenderNode::None), unless the user set WEBKIT_WEB_RENDER_DEVICE_FILE.
RenderingChoice ChooseRendering(GpuPresence gpu, EnvironmentReader const& environment);

// One environment variable and the value to give it.
struct EnvironmentSetting {
    std::string_view name;
    std::string_view value;

    bool operator==(EnvironmentSetting const&) const = default;
};

// How GTK 4.<gtkMinorVersion>, the one running, is told to go without GL: GDK_DEBUG=gl-disable up to 4.14;
// from 4.16 GDK_DISABLE=gl, and GDK_DEBUG no longer knows "gl-disable" (it says so on every start).
EnvironmentSetting GdkGlOffSwitch(unsigned gtkMinorVersion);

// The variables through which WebKitGTK 6.0 lets a user choose how it draws.
inline constexpr std::string_view kWebKitRenderingVariables[] = {
    "WEBKIT_DISABLE_COMPOSITING_MODE", "WEBKIT_FORCE_COMPOSITING_MODE", "WEBKIT_SKIA_ENABLE_CPU_RENDERING",
    "WEBKIT_DISABLE_DMABUF_RENDERER",  "WEBKIT_FORCE_DMABUF_RENDERER",  "WEBKIT_DMABUF_RENDERER_FORCE_SHM",
};

} // namespace framework::toolkit::gtk
