#include "toolkit/gtk/GpuProbe.h"

#include <glib.h>
#include <gtk/gtk.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace framework::toolkit::gtk {

namespace {

constexpr char kDriFolder[] = "/dev/dri";
constexpr std::string_view kRenderNodePrefix = "renderD";

// Opening the node is the whole question: a node that exists but that this user may not use is no GPU.
bool CanOpen(std::filesystem::path const& path) {
    int const fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

} // namespace

GpuPresence ProbeGpu() {
    // No /dev/dri, or one that cannot be read, is no GPU.
    std::error_code error;
    std::filesystem::directory_iterator entry(kDriFolder, error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        auto const& path = entry->path();
        if (path.filename().string().starts_with(kRenderNodePrefix) && CanOpen(path))
            return GpuPresence::Present;
    }
    return GpuPresence::Absent;
}

RenderingChoice ApplyRenderingChoice() {
    RenderingChoice const choice = ChooseRendering(
        ProbeGpu(), [](std::string_view name) { return g_getenv(std::string(name).c_str()); });
    if (choice.gtkRenderer == GtkRenderer::Cairo)
        g_setenv("GSK_RENDERER", "cairo", TRUE);
    if (choice.gdkGl == GdkGl::Off) {
        auto const [name, value] = GdkGlOffSwitch(gtk_get_minor_version());
        g_setenv(std::string(name).c_str(), std::string(value).c_str(), TRUE);
        g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", TRUE);
    }
    if (choice.webRenderNode == WebRenderNode::None)
        g_setenv("WEBKIT_WEB_RENDER_DEVICE_FILE", kNoRenderNode, TRUE);
    return choice;
}

} // namespace framework::toolkit::gtk
