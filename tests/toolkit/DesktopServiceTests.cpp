#include "toolkit/Toolkit.h"
#include "toolkit/gtk/DesktopServiceStarter.h"
#include "toolkit/gtk/GtkToolkitChoice.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Asks the session bus, on a connection of the test's own, and waits for the answer.
GVariant* AskBus(GDBusConnection* bus, char const* method, GVariant* parameters,
                 GVariantType const* replyType) {
    return g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                       "org.freedesktop.DBus", method, parameters, replyType,
                                       G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
}

// The services of the list that this machine's session bus can start: a machine without a desktop portal
// has none to start.
std::vector<std::string> ActivatableServices(GDBusConnection* bus) {
    std::vector<std::string> found;
    GVariant* reply = AskBus(bus, "ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"));
    if (!reply)
        return found;
    GVariantIter* names = nullptr;
    g_variant_get(reply, "(as)", &names);
    char const* name = nullptr;
    while (g_variant_iter_next(names, "&s", &name)) {
        for (auto const wanted : framework::toolkit::gtk::kStartedDesktopServices) {
            if (wanted == name)
                found.emplace_back(name);
        }
    }
    g_variant_iter_free(names);
    g_variant_unref(reply);
    return found;
}

bool HasOwner(GDBusConnection* bus, std::string const& name) {
    GVariant* reply = AskBus(bus, "NameHasOwner", g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"));
    if (!reply)
        return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

// Each test has a session bus of its own, where nothing runs yet: the toolkit's start asks for the desktop
// services, in the background, before any window or page exists to ask for them.
TEST(DesktopServices, TheToolkitsStartStartsThemInTheBackground) {
    auto* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_NE(bus, nullptr) << "the test has no session bus";
    auto const services = ActivatableServices(bus);
    if (services.empty()) {
        g_object_unref(bus);
        GTEST_SKIP() << "this machine's session bus can start none of the desktop services";
    }
    for (auto const& name : services)
        ASSERT_FALSE(HasOwner(bus, name)) << name << " runs before the toolkit starts";

    auto toolkit = framework::toolkit::gtk::MakeGtkToolkit();
    toolkit->PrepareWebEngine();
    for (auto const& name : services) {
        auto const deadline = std::chrono::steady_clock::now() + 20s;
        while (!HasOwner(bus, name) && std::chrono::steady_clock::now() < deadline) {
            toolkit->ProcessEvents(false);
            std::this_thread::sleep_for(20ms);
        }
        EXPECT_TRUE(HasOwner(bus, name)) << name << " was not started";
    }
    g_object_unref(bus);
}

} // namespace
