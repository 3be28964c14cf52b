#include "toolkit/gtk/RenderingChoice.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace framework::toolkit::gtk {

namespace {

bool IsSet(char const* value) {
    return value && *value;
}

// Mesa reads LIBGL_ALWAYS_SOFTWARE as a boolean: "1", "true", "yes" (any case) turn it on.
bool IsTrue(char const* value) {
    if (!IsSet(value))
        return false;
    std::string text(value);
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text == "1" || text == "true" || text == "yes" || text == "y";
}

bool NamesSoftwareDriver(char const* driver) {
    if (!IsSet(driver))
        return false;
    std::string_view const name(driver);
    return name == "llvmpipe" || name == "softpipe" || name == "swr";
}

bool SoftwareGlForced(EnvironmentReader const& environment) {
    return IsTrue(environment("LIBGL_ALWAYS_SOFTWARE")) || NamesSoftwareDriver(environment("GALLIUM_DRIVER"));
}

bool UserChoseWebKitRendering(EnvironmentReader const& environment) {
    return std::ranges::any_of(kWebKitRenderingVariables,
                               [&](std::string_view name) { return IsSet(environment(name)); });
}

} // namespace

RenderingChoice ChooseRendering(GpuPresence gpu, EnvironmentReader const& environment) {
    bool const software = gpu == GpuPresence::Absent || SoftwareGlForced(environment);
    if (!software)
        return {};
    RenderingChoice choice;
    if (!IsSet(environment("GSK_RENDERER")))
        choice.gtkRenderer = GtkRenderer::Cairo;
    if (!UserChoseWebKitRendering(environment))
        choice.webAcceleration = WebAcceleration::Never;
    // Only where neither GTK nor WebKit will draw with GL may GDK go without it.
    if (choice.gtkRenderer == GtkRenderer::Cairo && choice.webAcceleration == WebAcceleration::Never &&
        !IsSet(environment("GDK_DEBUG")) && !IsSet(environment("GDK_DISABLE")))
        choice.gdkGl = GdkGl::Off;
    // Nothing in the UI process draws with GL then: it needs no EGL display to find a render node either.
    if (choice.gdkGl == GdkGl::Off && !IsSet(environment("WEBKIT_WEB_RENDER_DEVICE_FILE")))
        choice.webRenderNode = WebRenderNode::None;
    return choice;
}

EnvironmentSetting GdkGlOffSwitch(unsigned gtkMinorVersion) {
    if (gtkMinorVersion >= 16)
        return {.name = "GDK_DISABLE", .value = "gl"};
    return {.name = "GDK_DEBUG", .value = "gl-disable"};
}

} // namespace framework::toolkit::gtk
