/*
 * Carries the settings portal's colour-scheme preference into GTK's dark-theme setting and tells
 * the owner when a repaint is due. Start connects GTK's theme-name notification and asks for the
 * session bus. Once the bus arrives, Ask subscribes to SettingChanged and sends an asynchronous
 * Read. The Read reply and each matching signal both go through ApplyAndReport, which calls the
 * owner's callback only when Apply changed GTK's setting; a theme-name change calls it directly.
 * The shared cancellable stops pending bus and Read calls when the watcher is destroyed, so their
 * callbacks return on a cancelled result before touching the watcher.
 */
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
constexpr char kPreferDarkSetting[] = "gtk-application-prefer-dark-theme";
// The portal's color-scheme values: 0 no preference, 1 prefer dark, 2 prefer light.
constexpr guint32 kPreferDark = 1;

// Whether an asynchronous call ended because its owner cancelled it: then the owner may be gone.
bool Cancelled(GError* error) {
    // g_error_matches is false for a null error, so a call that succeeded never counts as
    // cancelled.
    return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

} // namespace

AppearanceWatcher::AppearanceWatcher(std::function<void()> onChanged)
    : m_onChanged(std::move(onChanged))
    , m_cancellable(GlibPtr<GCancellable>::Adopt(g_cancellable_new())) {}

AppearanceWatcher::~AppearanceWatcher() {
    // Cancelling first makes a pending on_bus_ready or on_read_done see a cancelled result and
    // return before using this watcher.
    g_cancellable_cancel(m_cancellable.get());
    if (m_subscription)
        g_dbus_connection_signal_unsubscribe(m_bus.get(), m_subscription);
    m_handlers.DisconnectAll();
}

void AppearanceWatcher::Start() {
    if (auto* settings = gtk_settings_get_default())
        m_handlers.Connect(settings, "notify::gtk-theme-name", on_theme_changed, this);
    g_bus_get(G_BUS_TYPE_SESSION, m_cancellable.get(), on_bus_ready, this);
}

void AppearanceWatcher::on_bus_ready(GObject*, GAsyncResult* result, gpointer self) noexcept {
    GlibPtr<GError> error;
    auto bus = GlibPtr<GDBusConnection>::Adopt(g_bus_get_finish(result, error.Out()));
    // Checked before self is cast, because after a cancelled result the watcher may already be
    // destroyed.
    if (Cancelled(error.get()) || !bus)
        return;
    auto* watcher = static_cast<AppearanceWatcher*>(self);
    watcher->m_bus = std::move(bus);
    watcher->Ask();
}

void AppearanceWatcher::Ask() {
    // Subscribed first, so that no change between the answer and the subscription is lost.
    m_subscription = g_dbus_connection_signal_subscribe(
        m_bus.get(), kPortalName, kSettingsInterface, "SettingChanged", kPortalPath, kAppearance,
        G_DBUS_SIGNAL_FLAGS_NONE, on_setting_changed, this, nullptr);
    // The portal may still be starting: the answer comes when it is up, and start-up does not wait for it.
    g_dbus_connection_call(m_bus.get(), kPortalName, kPortalPath, kSettingsInterface, "Read",
                           g_variant_new("(ss)", kAppearance, kColorScheme), G_VARIANT_TYPE("(v)"),
                           G_DBUS_CALL_FLAGS_NONE, -1, m_cancellable.get(), on_read_done, this);
}

void AppearanceWatcher::on_read_done(GObject* bus, GAsyncResult* result, gpointer self) noexcept {
    // The error is not kept, so a cancelled Read and a missing portal both end as a null reply.
    auto reply =
        GlibPtr<GVariant>::Adopt(g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, nullptr));
    // Cancelled, or no portal to answer: in both cases there is nothing to apply.
    if (!reply)
        return;
    GlibPtr<GVariant> value;
    g_variant_get(reply.get(), "(v)", value.Out());
    static_cast<AppearanceWatcher*>(self)->ApplyAndReport(value.get());
}

void AppearanceWatcher::ApplyAndReport(GVariant* value) {
    if (Apply(value))
        m_onChanged();
}

bool AppearanceWatcher::Apply(GVariant* value) {
    // Older portals wrap the value once more.
    auto inner = GlibPtr<GVariant>::Retain(value);
    // For example, a uint32 1 boxed inside a variant inside a variant is unwrapped twice to reach
    // the uint32.
    while (g_variant_is_of_type(inner.get(), G_VARIANT_TYPE_VARIANT))
        inner = GlibPtr<GVariant>::Adopt(g_variant_get_variant(inner.get()));
    bool const isScheme = g_variant_is_of_type(inner.get(), G_VARIANT_TYPE_UINT32);
    guint32 const scheme = isScheme ? g_variant_get_uint32(inner.get()) : 0;
    auto* settings = gtk_settings_get_default();
    if (!isScheme || !settings)
        return false;
    // Any value other than prefer dark, no preference included, turns the dark setting off.
    gboolean const dark = scheme == kPreferDark;
    gboolean before = FALSE;
    g_object_get(settings, kPreferDarkSetting, &before, nullptr);
    // Comparing first keeps a repeated portal value from causing a repaint.
    if (before == dark)
        return false;
    g_object_set(settings, kPreferDarkSetting, dark, nullptr);
    return true;
}

void AppearanceWatcher::on_setting_changed(GDBusConnection*, char const*, char const*, char const*,
                                           char const*, GVariant* parameters, gpointer self) noexcept {
    char const* nameSpace = nullptr;
    char const* key = nullptr;
    GlibPtr<GVariant> value;
    g_variant_get(parameters, "(&s&sv)", &nameSpace, &key, value.Out());
    // The subscription already matches the namespace as its first argument; the key check drops
    // the namespace's other keys.
    if (std::strcmp(nameSpace, kAppearance) == 0 && std::strcmp(key, kColorScheme) == 0)
        static_cast<AppearanceWatcher*>(self)->ApplyAndReport(value.get());
}

void AppearanceWatcher::on_theme_changed(GObject*, GParamSpec*, gpointer self) noexcept {
    // A theme change alters nothing here; it only asks the owner to repaint.
    static_cast<AppearanceWatcher*>(self)->m_onChanged();
}

} // namespace framework::toolkit::gtk
