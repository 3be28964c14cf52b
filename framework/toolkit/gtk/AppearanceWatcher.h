#pragma once

#include "toolkit/gtk/GlibPtr.h"
#include "toolkit/gtk/SignalHandlers.h"

#include <gio/gio.h>

#include <functional>

namespace framework::toolkit::gtk {

// Follows the desktop's light or dark preference, as the settings portal tells it
// (org.freedesktop.appearance color-scheme), into GTK's gtk-application-prefer-dark-theme. The portal is
// asked without blocking: start-up goes on, and when the answer comes (before the first paint or after it)
// it is applied, and `onChanged` is called once if it changed GTK's setting, so that what was painted is
// painted again once. The portal's later changes, and GTK's theme changes, are reported the same way.
// Without a portal, GTK keeps its default and nothing is reported: no dark mode, no error.
class AppearanceWatcher {
public:
    explicit AppearanceWatcher(std::function<void()> onChanged);
    AppearanceWatcher(AppearanceWatcher const&) = delete;
    AppearanceWatcher& operator=(AppearanceWatcher const&) = delete;
    // Cancels a question still under way: its answer reaches nothing.
    ~AppearanceWatcher();

    // Asks for the preference and listens for its changes; returns at once. Needs GTK initialised.
    void Start();

private:
    static void on_bus_ready(GObject*, GAsyncResult* result, gpointer self) noexcept;
    static void on_read_done(GObject* bus, GAsyncResult* result, gpointer self) noexcept;
    static void on_setting_changed(GDBusConnection*, char const*, char const*, char const*, char const*,
                                   GVariant* parameters, gpointer self) noexcept;
    static void on_theme_changed(GObject*, GParamSpec*, gpointer self) noexcept;
    void Ask();
    // Puts the portal's value into GTK's setting; true when the setting changed.
    bool Apply(GVariant* value);
    void ApplyAndReport(GVariant* value);

    std::function<void()> m_onChanged;
    GlibPtr<GCancellable> m_cancellable;
    GlibPtr<GDBusConnection> m_bus;
    guint m_subscription{0};
    SignalHandlers m_handlers;
};

} // namespace framework::toolkit::gtk
