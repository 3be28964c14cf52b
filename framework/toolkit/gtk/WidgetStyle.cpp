#include "toolkit/gtk/WidgetStyle.h"

namespace framework::toolkit::gtk {

namespace {

// Each widget's class is new for the whole run, so that the rules of one never reach another.
std::string NewClassName() {
    static unsigned s_count = 0;
    return "dorvo-style-" + std::to_string(++s_count);
}

void Load(GtkCssProvider* provider, std::string const& css) {
    // GTK 4.12 replaced loading from data with loading from a string.
#if GTK_CHECK_VERSION(4, 12, 0)
    gtk_css_provider_load_from_string(provider, css.c_str());
#else
    gtk_css_provider_load_from_data(provider, css.c_str(), -1);
#endif
}

} // namespace

WidgetStyle::WidgetStyle(GtkWidget* widget)
    : m_display(GlibPtr<GdkDisplay>::Retain(gtk_widget_get_display(widget))) {
    std::string const name = NewClassName();
    m_selector = "." + name;
    gtk_widget_add_css_class(widget, name.c_str());
}

WidgetStyle::~WidgetStyle() {
    if (m_provider)
        gtk_style_context_remove_provider_for_display(m_display.get(), GTK_STYLE_PROVIDER(m_provider.get()));
}

void WidgetStyle::Set(std::string_view css) {
    if (!m_provider && css.empty())
        return;
    if (!m_provider) {
        m_provider = GlibPtr<GtkCssProvider>::Adopt(gtk_css_provider_new());
        gtk_style_context_add_provider_for_display(m_display.get(), GTK_STYLE_PROVIDER(m_provider.get()),
                                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    Load(m_provider.get(), std::string(css));
}

} // namespace framework::toolkit::gtk
