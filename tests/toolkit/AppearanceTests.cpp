/*
 * Checks that the GTK toolkit asks the desktop settings portal for the color scheme without
 * blocking, and that the answer, whenever it comes, sets GTK's prefer-dark setting and is reported
 * to the client at most once. HeldSettingsPortal serves the portal's Read on a session-bus
 * connection of its own and keeps the first Read unanswered until the test calls Answer.
 * LateAppearance pumps the default GLib main context from the test's thread, so the portal's
 * callbacks and the toolkit's reply both run there. Each case makes a fresh toolkit, waits for the
 * held Read, answers it before or after a window shows, and counts appearanceChanges.
 */
#include "RecordingClients.h"
#include "XDisplay.h"

#include "toolkit/Toolkit.h"
#include "toolkit/gtk/GtkToolkitChoice.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace toolkit_tests {

namespace {

using namespace std::chrono_literals;

constexpr char kPortalName[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kSettingsXml[] =
    "<node><interface name='org.freedesktop.portal.Settings'>"
    "<method name='Read'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='v' direction='out'/></method></interface></node>";
// The portal's color-scheme values.
constexpr guint32 kNoPreference = 0;
constexpr guint32 kPreferDark = 1;

// A settings portal of the test's own on the session bus, on a connection of its own, that holds each Read
// until the test answers it: the test decides whether the answer comes before or after the first paint.
class HeldSettingsPortal {
public:
    HeldSettingsPortal() {
        // The bus address string is freed with g_free when the unique_ptr goes out of scope.
        auto address = std::unique_ptr<char, decltype(&g_free)>(
            g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr), g_free);
        // The message-bus flag makes the connection register with the bus daemon, which it needs
        // before it can own a name. If it fails, every handle stays zero and owned never turns
        // true, so the fixture's first assertion fails.
        m_connection = g_dbus_connection_new_for_address_sync(
            address.get(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (!m_connection)
            return;
        m_node = g_dbus_node_info_new_for_xml(kSettingsXml, nullptr);
        // `this` is passed as user data below, so the static callbacks can reach this portal.
        static GDBusInterfaceVTable const vtable{
            .method_call = on_method_call, .get_property = nullptr, .set_property = nullptr, .padding = {}};
        m_object = g_dbus_connection_register_object(m_connection, kPortalPath, m_node->interfaces[0],
                                                     &vtable, this, nullptr, nullptr);
        // owned turns true only in on_name_acquired, once the bus grants the name; the test waits
        // for that before its first case.
        m_ownership = g_bus_own_name_on_connection(m_connection, kPortalName, G_BUS_NAME_OWNER_FLAGS_REPLACE,
                                                   on_name_acquired, nullptr, this, nullptr);
    }
    HeldSettingsPortal(HeldSettingsPortal const&) = delete;
    HeldSettingsPortal& operator=(HeldSettingsPortal const&) = delete;
    // A Read still held is first answered with an error, so the invocation does not stay pending.
    // The rest is torn down in the reverse order of setup.
    ~HeldSettingsPortal() {
        if (m_held)
            g_dbus_method_invocation_return_dbus_error(m_held, "org.freedesktop.DBus.Error.Failed", "ended");
        if (m_ownership)
            g_bus_unown_name(m_ownership);
        if (m_object)
            g_dbus_connection_unregister_object(m_connection, m_object);
        if (m_node)
            g_dbus_node_info_unref(m_node);
        if (m_connection) {
            g_dbus_connection_close_sync(m_connection, nullptr, nullptr);
            g_object_unref(m_connection);
        }
    }

    bool owned{false};
    int reads{0};
    bool Holding() const { return m_held != nullptr; }

    // Answers the Read held with `scheme`.
    void Answer(guint32 scheme) {
        // Call only while Holding(). std::exchange clears m_held before the reply, so Holding() is
        // false afterwards and the next Read can be held.
        g_dbus_method_invocation_return_value(std::exchange(m_held, nullptr),
                                              g_variant_new("(v)", g_variant_new_uint32(scheme)));
    }

private:
    static void on_name_acquired(GDBusConnection*, char const*, gpointer self) {
        static_cast<HeldSettingsPortal*>(self)->owned = true;
    }
    static void on_method_call(GDBusConnection*, char const*, char const*, char const*, char const* method,
                               GVariant*, GDBusMethodInvocation* invocation, gpointer self) {
        auto* portal = static_cast<HeldSettingsPortal*>(self);
        ++portal->reads;
        // Every call counts in reads, but only a Read that arrives while none is held is kept. Any
        // other method, and a second Read, gets an immediate Failed error.
        if (std::string_view(method) != "Read" || portal->m_held) {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed", "no");
            return;
        }
        portal->m_held = invocation;
    }

    GDBusConnection* m_connection{nullptr};
    GDBusNodeInfo* m_node{nullptr};
    guint m_object{0};
    guint m_ownership{0};
    GDBusMethodInvocation* m_held{nullptr};
};

// Reads GTK's global setting, which is where the toolkit applies a dark answer.
bool PrefersDark() {
    gboolean dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
    return dark;
}

class LateAppearance : public ::testing::Test {
protected:
    // Polls the default context without blocking, sleeping 2 ms per pass. done() is asked once
    // more at the end, so a condition met at the deadline still counts.
    bool RunUntil(std::function<bool()> const& done, std::chrono::milliseconds limit = 20s) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            g_main_context_iteration(nullptr, FALSE);
            std::this_thread::sleep_for(2ms);
        }
        return done();
    }
    void RunFor(std::chrono::milliseconds time) {
        RunUntil([] { return false; }, time);
    }

    // Declared first, so the portal is built, and asks for its name, before the clients.
    HeldSettingsPortal m_portal;
    RecordingToolkitClient m_client;
    RecordingWindowClient m_window;
};

struct Case {
    char const* name;
    guint32 scheme;
    bool answeredAfterThePaint;
    int expectedReports;
};

// The appearance is asked without blocking: Initialise returns with the question still open, the window
// is painted meanwhile, and the answer, whenever it comes, takes effect with one report (one redraw) when
// it changes the appearance and none when it does not.
TEST_F(LateAppearance, AnAnswerThatChangesTheAppearanceIsReportedOnce) {
    Case const cases[] = {
        {"dark, answered after the first paint", kPreferDark, true, 1},
        {"dark, answered before the window shows", kPreferDark, false, 1},
        {"no preference changes nothing", kNoPreference, true, 0},
    };
    // Waits for the portal to own the name, so the toolkit's Read reaches it and not another
    // owner.
    ASSERT_TRUE(RunUntil([&] { return m_portal.owned; })) << "the test's portal got no name on the bus";
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case asks anew, as a run's start does, from GTK's default appearance.
        auto toolkit = framework::toolkit::gtk::MakeGtkToolkit();
        // Dark mode is enabled before Initialise, so Initialise asks the portal. The setting and
        // the counter are reset afterwards, which is safe because the question is still open.
        toolkit->EnableDarkMode(true);
        toolkit->Initialise(m_client);
        g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", FALSE, nullptr);
        m_client.appearanceChanges = 0;
        ASSERT_TRUE(RunUntil([&] { return m_portal.Holding(); })) << "the portal was not asked";
        // While the Read is held, nothing may have been reported.
        EXPECT_EQ(m_client.appearanceChanges, 0);
        if (!c.answeredAfterThePaint)
            m_portal.Answer(c.scheme);
        auto window = toolkit->CreateWindow(m_window);
        auto const title = std::string("appearance ") + c.name;
        window->SetTitle(title);
        window->SetContentSize({200, 150});
        window->Show();
        // Waits until a window with this title can be found and the window client has seen an
        // activation, taken here as the first paint.
        ASSERT_TRUE(RunUntil([&] { return FindWindow(title).has_value() && m_window.activated > 0; }));
        if (c.answeredAfterThePaint)
            m_portal.Answer(c.scheme);
        // Waits up to a second for more reports than expected, so an extra report is caught. With
        // 0 expected, it waits the full second.
        RunUntil([&] { return m_client.appearanceChanges > c.expectedReports; }, 1s);
        EXPECT_EQ(m_client.appearanceChanges, c.expectedReports);
        EXPECT_EQ(PrefersDark(), c.scheme == kPreferDark);
        // Reset so the next case's wait needs an activation of its own window.
        m_window.activated = 0;
    }
}

} // namespace

} // namespace toolkit_tests
