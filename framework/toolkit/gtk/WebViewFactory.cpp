#include "toolkit/gtk/WebViewFactory.h"

namespace framework::toolkit::gtk {

GlibPtr<GtkWidget> MakeWebView(WebEngine& engine, WebAcceleration acceleration) {
    auto* view = GTK_WIDGET(engine.NewWebView());
    auto* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
    // The inspector would let anyone at the display change the page.
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    // A page that names no encoding, by byte-order mark or <meta charset>, is read as UTF-8, not Latin-1.
    webkit_settings_set_default_charset(settings, "UTF-8");
    if (acceleration == WebAcceleration::Never)
        webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    return GlibPtr<GtkWidget>::Adopt(GTK_WIDGET(g_object_ref_sink(view)));
}

} // namespace framework::toolkit::gtk
