#pragma once

#include "toolkit/gtk/GObjectPtr.h"
#include "toolkit/gtk/SignalHandlers.h"

#include <gio/gio.h>

#include <functional>

namespace framework::toolkit::gtk {

// Follows the desktop's light or dark preference, as the settings portal tells it
// (org.freedesktop.appearance color-scheme), into GTK's gtk-application-prefer-dark-theme. Without a
// portal that answers quickly, GTK keeps its default and nothing is reported: no dark mode, no error.
class AppearanceWatcher {
public:
    explicit AppearanceWatcher(std::function<void()> onChanged);
    AppearanceWatcher(AppearanceWatcher const&) = delete;
    AppearanceWatcher& operator=(AppearanceWatcher const&) = delete;
    ~AppearanceWatcher();

    // Reads the preference once and listens for its changes. Needs GTK initialised.
    void Start();

private:
    static void on_setting_changed(GDBusConnection*, char const*, char const*, char const*, char const*,
                                   GVariant* parameters, gpointer self) noexcept;
    static void on_theme_changed(GObject*, GParamSpec*, gpointer self) noexcept;
    void Apply(GVariant* value);

    std::function<void()> m_onChanged;
    GObjectPtr<GDBusConnection> m_bus;
    guint m_subscription{0};
    SignalHandlers m_handlers;
};

} // namespace framework::toolkit::gtk
