/*
 * Checks three parts of the GTK rendering choice. ChooseRendering is run as a pure function of GPU
 * presence and a lookup callback over a map owned by the test, so each row of kCases is
 * independent of the real environment. GdkGlOffSwitch is checked against GTK minor versions on
 * both sides of the point where the GDK variable changes. ApplyRenderingChoice reads and writes
 * the real process environment, so each of its cases runs inside a ScopedEnvironment that sets
 * every variable it reads and restores the earlier values afterwards.
 */
#include "toolkit/gtk/GpuProbe.h"
#include "toolkit/gtk/RenderingChoice.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace {

using framework::toolkit::gtk::ApplyRenderingChoice;
using framework::toolkit::gtk::ChooseRendering;
using framework::toolkit::gtk::EnvironmentSetting;
using framework::toolkit::gtk::GdkGl;
using framework::toolkit::gtk::GdkGlOffSwitch;
using framework::toolkit::gtk::GpuPresence;
using framework::toolkit::gtk::GtkRenderer;
using framework::toolkit::gtk::RenderingChoice;
using framework::toolkit::gtk::WebAcceleration;
using framework::toolkit::gtk::WebRenderNode;

using Environment = std::map<std::string, std::string, std::less<>>;

// Members not named take RenderingChoice's own default initialisers; with a GPU and no user
// variables, every choice is left to the toolkit.
constexpr RenderingChoice kDefaults{.gtkRenderer = GtkRenderer::ToolkitDefault,
                                    .webAcceleration = WebAcceleration::ToolkitDefault};
// The full software choice names all four members, so GDK's GL is fixed off and the render node is
// fixed to none rather than left to defaults.
constexpr RenderingChoice kSoftware{.gtkRenderer = GtkRenderer::Cairo,
                                    .webAcceleration = WebAcceleration::Never,
                                    .gdkGl = GdkGl::Off,
                                    .webRenderNode = WebRenderNode::None};
// Same as kSoftware except webRenderNode, which stays at its default so that a render node the
// user set is not replaced.
constexpr RenderingChoice kSoftwareWithWebKitsRenderNode{
    .gtkRenderer = GtkRenderer::Cairo, .webAcceleration = WebAcceleration::Never, .gdkGl = GdkGl::Off};
// Leaves both gdkGl and webRenderNode at their defaults, for a user who already set GDK_DEBUG or
// GDK_DISABLE.
constexpr RenderingChoice kSoftwareWithGdkGl{.gtkRenderer = GtkRenderer::Cairo,
                                             .webAcceleration = WebAcceleration::Never};
// Only WebKit goes to software, because the user's GSK_RENDERER already decides GTK's renderer, so
// GTK stays at the toolkit's default.
constexpr RenderingChoice kSoftwareWebOnly{.gtkRenderer = GtkRenderer::ToolkitDefault,
                                           .webAcceleration = WebAcceleration::Never};
// Only GTK goes to cairo, because a WebKit variable set by the user leaves web acceleration to the
// toolkit.
constexpr RenderingChoice kSoftwareGtkOnly{.gtkRenderer = GtkRenderer::Cairo,
                                           .webAcceleration = WebAcceleration::ToolkitDefault};

// One row of the choice table; name is streamed into every failing expectation so the row can be
// identified.
struct Case {
    char const* name;
    GpuPresence gpu;
    Environment environment;
    RenderingChoice expected;
};

// A present GPU keeps the defaults even with GSK_RENDERER set, while LIBGL_ALWAYS_SOFTWARE set to
// 1 or TRUE, or a software GALLIUM_DRIVER, turns it into the software case; 0 or an empty value
// does not. For example, no GPU with GSK_RENDERER=gl and WEBKIT_FORCE_COMPOSITING_MODE=1 expects
// kDefaults, because both GTK and WebKit already carry the user's choice.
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
    {"the user's GDK_DISABLE keeps GDK's GL",
     GpuPresence::Absent,
     {{"GDK_DISABLE", "vulkan"}},
     kSoftwareWithGdkGl},
    {"an empty GDK_DISABLE is no choice", GpuPresence::Absent, {{"GDK_DISABLE", ""}}, kSoftware},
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

// Each row runs against its own lookup and never the process environment, so rows cannot leak into
// each other.
TEST(RenderingChoice, FollowsTheMachineAndTheUsersVariables) {
    for (auto const& [name, gpu, environment, expected] : kCases) {
        RenderingChoice const chosen = ChooseRendering(gpu, [&](std::string_view variable) -> char const* {
            // The map's transparent comparator std::less<> lets find take the string_view
            // directly, without building a std::string.
            auto const found = environment.find(variable);
            // nullptr marks an unset variable, which differs from one that is set but empty; the
            // pointer stays valid because kCases is a static array that outlives the call.
            return found == environment.end() ? nullptr : found->second.c_str();
        });
        // Each member is compared on its own, so a failure names both the row and the member that
        // differs.
        EXPECT_EQ(chosen.gtkRenderer, expected.gtkRenderer) << name;
        EXPECT_EQ(chosen.webAcceleration, expected.webAcceleration) << name;
        EXPECT_EQ(chosen.gdkGl, expected.gdkGl) << name;
        EXPECT_EQ(chosen.webRenderNode, expected.webRenderNode) << name;
    }
}

// Maps a GTK 4 minor version to the variable and value expected to switch GDK's GL off.
struct SwitchCase {
    unsigned gtkMinorVersion;
    EnvironmentSetting expected;
};

// The switch expected for minor versions below 16.
constexpr EnvironmentSetting kGdkDebugSwitch{.name = "GDK_DEBUG", .value = "gl-disable"};
// The switch expected from minor 16 on; the table brackets the change with 15 and 16.
constexpr EnvironmentSetting kGdkDisableSwitch{.name = "GDK_DISABLE", .value = "gl"};

// Debian 12 has GTK 4.8, Debian 13 GTK 4.18; 4.16 is the first to know GDK_DISABLE and no longer gl-disable.
SwitchCase const kSwitchCases[] = {
    {.gtkMinorVersion = 0, .expected = kGdkDebugSwitch},
    {.gtkMinorVersion = 8, .expected = kGdkDebugSwitch},
    {.gtkMinorVersion = 14, .expected = kGdkDebugSwitch},
    {.gtkMinorVersion = 15, .expected = kGdkDebugSwitch},
    {.gtkMinorVersion = 16, .expected = kGdkDisableSwitch},
    {.gtkMinorVersion = 18, .expected = kGdkDisableSwitch},
    {.gtkMinorVersion = 20, .expected = kGdkDisableSwitch},
};

// Both the name and the value must match, and each failure is tagged with the version written as
// GTK 4.minor.
TEST(RenderingChoice, GdkGoesWithoutGlThroughTheSwitchItsVersionKnows) {
    for (auto const& [minor, expected] : kSwitchCases) {
        auto const chosen = GdkGlOffSwitch(minor);
        EXPECT_EQ(chosen.name, expected.name) << "GTK 4." << minor;
        EXPECT_EQ(chosen.value, expected.value) << "GTK 4." << minor;
    }
}

// Sets the variables a test names for the test's length, and puts back what was there before.
class ScopedEnvironment {
public:
    // For each variable, the old value is saved before setenv overwrites it, or nullopt when it
    // was unset; names in the map are unique, so each one is saved once and holds the true
    // original.
    explicit ScopedEnvironment(Environment const& values) {
        for (auto const& [name, value] : values) {
            char const* before = std::getenv(name.c_str());
            m_saved.emplace(name, before ? std::optional<std::string>(before) : std::nullopt);
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    // Copying is deleted because two copies would each restore the same variables when destroyed.
    ScopedEnvironment(ScopedEnvironment const&) = delete;
    ScopedEnvironment& operator=(ScopedEnvironment const&) = delete;
    // A variable that was unset before is unset again rather than left empty, since the code under
    // test treats a missing variable and an empty one differently.
    ~ScopedEnvironment() {
        for (auto const& [name, before] : m_saved) {
            if (before)
                setenv(name.c_str(), before->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    // The original value of each variable this object set, keyed by name.
    std::map<std::string, std::optional<std::string>> m_saved;
};

// Set means ApplyRenderingChoice is expected to write GDK's GL switch; Left means both GDK
// variables keep the values the case gave them.
enum class GdkSwitch { Left, Set };

// The variable values expected after ApplyRenderingChoice; an empty string covers both unset and
// empty, as Variable reads them.
struct ApplyCase {
    char const* name;
    Environment environment;
    char const* gskRendererAfter;
    GdkSwitch gdkSwitch;
    char const* webKitDmabufAfter;
    char const* renderNodeAfter;
};

// Adds an empty entry for each variable the test reads back, unless the caller already gave it
// one, because emplace never overwrites. This way ScopedEnvironment controls every one of them,
// and environment.at below cannot throw.
Environment WithSoftwareGl(Environment values) {
    for (char const* name : {"GSK_RENDERER", "GDK_DEBUG", "GDK_DISABLE", "WEBKIT_DISABLE_DMABUF_RENDERER",
                             "WEBKIT_WEB_RENDER_DEVICE_FILE"})
        values.emplace(name, "");
    // Also inserted with emplace, so a caller's own LIBGL_ALWAYS_SOFTWARE would be kept.
    values.emplace("LIBGL_ALWAYS_SOFTWARE", "1");
    return values;
}

// Software GL forced by the environment makes the outcome the same on every machine.
ApplyCase const kApplyCases[] = {
    {"GTK is told to draw with cairo and without GL, and WebKit not to look for GL nor a render node",
     WithSoftwareGl({}), "cairo", GdkSwitch::Set, "1", "/dev/null"},
    {"the user's renderer stays, and GDK's GL with it", WithSoftwareGl({{"GSK_RENDERER", "ngl"}}), "ngl",
     GdkSwitch::Left, "", ""},
    {"the user's GDK_DEBUG stays", WithSoftwareGl({{"GDK_DEBUG", "misc"}}), "cairo", GdkSwitch::Left, "", ""},
    {"the user's GDK_DISABLE stays", WithSoftwareGl({{"GDK_DISABLE", "vulkan"}}), "cairo", GdkSwitch::Left,
     "", ""},
};

// Reads a variable from the process environment, mapping unset to the empty string.
std::string Variable(char const* name) {
    char const* value = std::getenv(name);
    return value ? value : "";
}

// The switch is the one the GTK linked here knows, and only that one is touched.
TEST(RenderingChoice, AppliedChoiceReachesGtkThroughItsVariables) {
    // Asks the linked GTK for its minor version at run time, so the expected switch follows the
    // library that is loaded rather than the headers.
    auto const [switchName, switchValue] = GdkGlOffSwitch(gtk_get_minor_version());
    for (auto const& [name, environment, gskRendererAfter, gdkSwitch, webKitDmabufAfter, renderNodeAfter] :
         kApplyCases) {
        // Built in each iteration and destroyed at its end, so every case starts again from the
        // machine's own environment.
        ScopedEnvironment scoped(environment);
        // Runs against the real environment; every case forces software GL, so web acceleration
        // must come out as Never.
        RenderingChoice const chosen = ApplyRenderingChoice();
        EXPECT_EQ(chosen.webAcceleration, WebAcceleration::Never) << name;
        EXPECT_EQ(Variable("GSK_RENDERER"), gskRendererAfter) << name;
        for (char const* variable : {"GDK_DEBUG", "GDK_DISABLE"}) {
            // Starts from the value the case set, which a Left case expects to find unchanged; in
            // a Set case, only the one switch variable for this GTK is replaced with switchValue.
            std::string expected = environment.at(variable);
            if (gdkSwitch == GdkSwitch::Set && variable == switchName)
                expected = switchValue;
            EXPECT_EQ(Variable(variable), expected) << name << ": " << variable;
        }
        // Only the first case, with no user choice, expects WebKit to be told 1 and the render
        // node to point at /dev/null; the other cases expect the empty values they started with.
        EXPECT_EQ(Variable("WEBKIT_DISABLE_DMABUF_RENDERER"), webKitDmabufAfter) << name;
        EXPECT_EQ(Variable("WEBKIT_WEB_RENDER_DEVICE_FILE"), renderNodeAfter) << name;
    }
}

} // namespace
