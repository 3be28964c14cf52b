#include "toolkit/gtk/WebViewFactory.h"

namespace framework::toolkit::gtk {

GObjectPtr<GtkWidget> MakeWebView(WebKitNetworkSession* session, WebAcceleration acceleration) {
    auto* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "network-session", session, nullptr));
    if (acceleration == WebAcceleration::Never) {
        webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    return GObjectPtr<GtkWidget>::Adopt(GTK_WIDGET(g_object_ref_sink(view)));
}

} // namespace framework::toolkit::gtk
