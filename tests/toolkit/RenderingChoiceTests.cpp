#include "toolkit/gtk/GpuProbe.h"
#include "toolkit/gtk/RenderingChoice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace {

using framework::toolkit::gtk::ApplyRenderingChoice;
using framework::toolkit::gtk::ChooseRendering;
using framework::toolkit::gtk::GdkGl;
using framework::toolkit::gtk::GpuPresence;
using framework::toolkit::gtk::GtkRenderer;
using framework::toolkit::gtk::RenderingChoice;
using framework::toolkit::gtk::WebAcceleration;
using framework::toolkit::gtk::WebRenderNode;

using Environment = std::map<std::string, std::string, std::less<>>;

constexpr RenderingChoice kDefaults{.gtkRenderer = GtkRenderer::ToolkitDefault,
                                    .webAcceleration = WebAcceleration::ToolkitDefault};
constexpr RenderingChoice kSoftware{.gtkRenderer = GtkRenderer::Cairo,
                                    .webAcceleration = WebAcceleration::Never,
                                    .gdkGl = GdkGl::Off,
                                    .webRenderNode = WebRenderNode::None};
constexpr RenderingChoice kSoftwareWithWebKitsRenderNode{
    .gtkRenderer = GtkRenderer::Cairo, .webAcceleration = WebAcceleration::Never, .gdkGl = GdkGl::Off};
constexpr RenderingChoice kSoftwareWithGdkGl{.gtkRenderer = GtkRenderer::Cairo,
                                             .webAcceleration = WebAcceleration::Never};
constexpr RenderingChoice kSoftwareWebOnly{.gtkRenderer = GtkRenderer::ToolkitDefault,
                                           .webAcceleration = WebAcceleration::Never};
constexpr RenderingChoice kSoftwareGtkOnly{.gtkRenderer = GtkRenderer::Cairo,
                                           .webAcceleration = WebAcceleration::ToolkitDefault};

struct Case {
    char const* name;
    GpuPresence gpu;
    Environment environment;
    RenderingChoice expected;
};

Case const kCases[] = {
    {"a GPU keeps the defaults", GpuPresence::Present, {}, kDefaults},
    {"no GPU draws in software", GpuPresence::Absent, {}, kSoftware},
    {"forced software GL counts as no GPU",
     GpuPresence::Present,
     {{"LIBGL_ALWAYS_SOFTWARE", "1"}},
     kSoftware},
    {"forced software GL, spelt true", GpuPresence::Present, {{"LIBGL_ALWAYS_SOFTWARE", "TRUE"}}, kSoftware},
    {"software GL not forced by 0", GpuPresence::Present, {{"LIBGL_ALWAYS_SOFTWARE", "0"}}, kDefaults},
    {"software GL not forced when empty", GpuPresence::Present, {{"LIBGL_ALWAYS_SOFTWARE", ""}}, kDefaults},
    {"a software Gallium driver counts as no GPU",
     GpuPresence::Present,
     {{"GALLIUM_DRIVER", "llvmpipe"}},
     kSoftware},
    {"a hardware Gallium driver is a GPU", GpuPresence::Present, {{"GALLIUM_DRIVER", "radeonsi"}}, kDefaults},
    {"the user's GSK_RENDERER wins", GpuPresence::Absent, {{"GSK_RENDERER", "ngl"}}, kSoftwareWebOnly},
    {"an empty GSK_RENDERER is no choice", GpuPresence::Absent, {{"GSK_RENDERER", ""}}, kSoftware},
    {"the user's GSK_RENDERER with a GPU", GpuPresence::Present, {{"GSK_RENDERER", "cairo"}}, kDefaults},
    {"the user's compositing choice wins",
     GpuPresence::Absent,
     {{"WEBKIT_DISABLE_COMPOSITING_MODE", "1"}},
     kSoftwareGtkOnly},
    {"the user's forced compositing wins",
     GpuPresence::Absent,
     {{"WEBKIT_FORCE_COMPOSITING_MODE", "1"}},
     kSoftwareGtkOnly},
    {"the user's CPU rendering choice wins",
     GpuPresence::Absent,
     {{"WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1"}},
     kSoftwareGtkOnly},
    {"the user's renderer choice wins",
     GpuPresence::Absent,
     {{"WEBKIT_DISABLE_DMABUF_RENDERER", "1"}},
     kSoftwareGtkOnly},
    {"both of the user's choices win",
     GpuPresence::Absent,
     {{"GSK_RENDERER", "gl"}, {"WEBKIT_FORCE_COMPOSITING_MODE", "1"}},
     kDefaults},
    {"the user's GDK_DEBUG keeps GDK's GL",
     GpuPresence::Absent,
     {{"GDK_DEBUG", "events"}},
     kSoftwareWithGdkGl},
    {"an empty GDK_DEBUG is no choice", GpuPresence::Absent, {{"GDK_DEBUG", ""}}, kSoftware},
    {"an unrelated WebKit variable is no choice", GpuPresence::Absent, {{"WEBKIT_DEBUG", "all"}}, kSoftware},
    {"the user's render node stays",
     GpuPresence::Absent,
     {{"WEBKIT_WEB_RENDER_DEVICE_FILE", "/dev/dri/renderD128"}},
     kSoftwareWithWebKitsRenderNode},
    {"an empty render node is no choice",
     GpuPresence::Absent,
     {{"WEBKIT_WEB_RENDER_DEVICE_FILE", ""}},
     kSoftware},
};

TEST(RenderingChoice, FollowsTheMachineAndTheUsersVariables) {
    for (auto const& [name, gpu, environment, expected] : kCases) {
        RenderingChoice const chosen = ChooseRendering(gpu, [&](std::string_view variable) -> char const* {
            auto const found = environment.find(variable);
            return found == environment.end() ? nullptr : found->second.c_str();
        });
        EXPECT_EQ(chosen.gtkRenderer, expected.gtkRenderer) << name;
        EXPECT_EQ(chosen.webAcceleration, expected.webAcceleration) << name;
        EXPECT_EQ(chosen.gdkGl, expected.gdkGl) << name;
        EXPECT_EQ(chosen.webRenderNode, expected.webRenderNode) << name;
    }
}

// Sets the variables a test names for the test's length, and puts back what was there before.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(Environment const& values) {
        for (auto const& [name, value] : values) {
            char const* before = std::getenv(name.c_str());
            m_saved.emplace(name, before ? std::optional<std::string>(before) : std::nullopt);
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ScopedEnvironment(ScopedEnvironment const&) = delete;
    ScopedEnvironment& operator=(ScopedEnvironment const&) = delete;
    ~ScopedEnvironment() {
        for (auto const& [name, before] : m_saved) {
            if (before)
                setenv(name.c_str(), before->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

struct ApplyCase {
    char const* name;
    Environment environment;
    char const* gskRendererAfter;
    char const* gdkDebugAfter;
    char const* webKitDmabufAfter;
    char const* renderNodeAfter;
};

// Software GL forced by the environment makes the outcome the same on every machine.
ApplyCase const kApplyCases[] = {
    {"GTK is told to draw with cairo and without GL, and WebKit not to look for GL nor a render node",
     {{"LIBGL_ALWAYS_SOFTWARE", "1"},
      {"GSK_RENDERER", ""},
      {"GDK_DEBUG", ""},
      {"WEBKIT_DISABLE_DMABUF_RENDERER", ""},
      {"WEBKIT_WEB_RENDER_DEVICE_FILE", ""}},
     "cairo",
     "gl-disable",
     "1",
     "/dev/null"},
    {"the user's renderer stays, and GDK's GL with it",
     {{"LIBGL_ALWAYS_SOFTWARE", "1"},
      {"GSK_RENDERER", "ngl"},
      {"GDK_DEBUG", ""},
      {"WEBKIT_DISABLE_DMABUF_RENDERER", ""},
      {"WEBKIT_WEB_RENDER_DEVICE_FILE", ""}},
     "ngl",
     "",
     "",
     ""},
    {"the user's GDK_DEBUG stays",
     {{"LIBGL_ALWAYS_SOFTWARE", "1"},
      {"GSK_RENDERER", ""},
      {"GDK_DEBUG", "misc"},
      {"WEBKIT_DISABLE_DMABUF_RENDERER", ""},
      {"WEBKIT_WEB_RENDER_DEVICE_FILE", ""}},
     "cairo",
     "misc",
     "",
     ""},
};

TEST(RenderingChoice, AppliedChoiceReachesGtkThroughItsVariables) {
    for (auto const& [name, environment, gskRendererAfter, gdkDebugAfter, webKitDmabufAfter,
                      renderNodeAfter] : kApplyCases) {
        ScopedEnvironment scoped(environment);
        RenderingChoice const chosen = ApplyRenderingChoice();
        EXPECT_EQ(chosen.webAcceleration, WebAcceleration::Never) << name;
        char const* renderer = std::getenv("GSK_RENDERER");
        EXPECT_STREQ(renderer ? renderer : "", gskRendererAfter) << name;
        char const* gdkDebug = std::getenv("GDK_DEBUG");
        EXPECT_STREQ(gdkDebug ? gdkDebug : "", gdkDebugAfter) << name;
        char const* webKitDmabuf = std::getenv("WEBKIT_DISABLE_DMABUF_RENDERER");
        EXPECT_STREQ(webKitDmabuf ? webKitDmabuf : "", webKitDmabufAfter) << name;
        char const* renderNode = std::getenv("WEBKIT_WEB_RENDER_DEVICE_FILE");
        EXPECT_STREQ(renderNode ? renderNode : "", renderNodeAfter) << name;
    }
}

} // namespace
