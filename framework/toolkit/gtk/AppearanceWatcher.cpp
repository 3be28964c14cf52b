#include "toolkit/gtk/AppearanceWatcher.h"

#include <gtk/gtk.h>

#include <cstring>

namespace framework::toolkit::gtk {

namespace {

constexpr char kPortalName[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kSettingsInterface[] = "org.freedesktop.portal.Settings";
constexpr char kAppearance[] = "org.freedesktop.appearance";
constexpr char kColorScheme[] = "color-scheme";
// A portal that does not answer within this time is taken as none, so that start-up never waits on it.
constexpr int kPortalTimeoutMs = 300;
// The portal's color-scheme values: 0 no preference, 1 prefer dark, 2 prefer light.
constexpr guint32 kPreferDark = 1;

} // namespace

AppearanceWatcher::AppearanceWatcher(std::function<void()> onChanged)
    : m_onChanged(std::move(onChanged)) {}

AppearanceWatcher::~AppearanceWatcher() {
    if (m_subscription)
        g_dbus_connection_signal_unsubscribe(m_bus.get(), m_subscription);
    m_handlers.DisconnectAll();
}

void AppearanceWatcher::Start() {
    if (auto* settings = gtk_settings_get_default())
        m_handlers.Connect(settings, "notify::gtk-theme-name", on_theme_changed, this);

    m_bus = GObjectPtr<GDBusConnection>::Adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    if (!m_bus)
        return;
    // The portal is asked only if it already runs: starting it could take longer than start-up may wait.
    auto* reply =
        g_dbus_connection_call_sync(m_bus.get(), kPortalName, kPortalPath, kSettingsInterface, "Read",
                                    g_variant_new("(ss)", kAppearance, kColorScheme), G_VARIANT_TYPE("(v)"),
                                    G_DBUS_CALL_FLAGS_NO_AUTO_START, kPortalTimeoutMs, nullptr, nullptr);
    if (!reply)
        return;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    Apply(value);
    g_variant_unref(value);
    g_variant_unref(reply);
    m_subscription = g_dbus_connection_signal_subscribe(
        m_bus.get(), kPortalName, kSettingsInterface, "SettingChanged", kPortalPath, kAppearance,
        G_DBUS_SIGNAL_FLAGS_NONE, on_setting_changed, this, nullptr);
}

void AppearanceWatcher::Apply(GVariant* value) {
    // Older portals wrap the value once more.
    GVariant* inner = g_variant_ref(value);
    while (g_variant_is_of_type(inner, G_VARIANT_TYPE_VARIANT)) {
        GVariant* unwrapped = g_variant_get_variant(inner);
        g_variant_unref(inner);
        inner = unwrapped;
    }
    bool isScheme = g_variant_is_of_type(inner, G_VARIANT_TYPE_UINT32);
    guint32 scheme = isScheme ? g_variant_get_uint32(inner) : 0;
    g_variant_unref(inner);
    if (!isScheme)
        return;
    gboolean dark = scheme == kPreferDark;
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", dark, nullptr);
}

void AppearanceWatcher::on_setting_changed(GDBusConnection*, char const*, char const*, char const*,
                                           char const*, GVariant* parameters, gpointer self) noexcept {
    char const* nameSpace = nullptr;
    char const* key = nullptr;
    GVariant* value = nullptr;
    g_variant_get(parameters, "(&s&sv)", &nameSpace, &key, &value);
    auto* watcher = static_cast<AppearanceWatcher*>(self);
    if (std::strcmp(nameSpace, kAppearance) == 0 && std::strcmp(key, kColorScheme) == 0) {
        watcher->Apply(value);
        g_variant_unref(value);
        watcher->m_onChanged();
        return;
    }
    g_variant_unref(value);
}

void AppearanceWatcher::on_theme_changed(GObject*, GParamSpec*, gpointer self) noexcept {
    static_cast<AppearanceWatcher*>(self)->m_onChanged();
}

} // namespace framework::toolkit::gtk
