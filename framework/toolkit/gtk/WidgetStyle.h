#pragma once

#include "toolkit/gtk/GlibPtr.h"

#include <gtk/gtk.h>

#include <string>
#include <string_view>

namespace framework::toolkit::gtk {

// Style rules of one widget, given without GTK's per-widget style context, which GTK 4.10 deprecated: the
// widget gets a CSS class of its own, and its rules, written for that class, are added to the widget's
// display on the first Set() and taken away from it when this object goes.
class WidgetStyle {
public:
    explicit WidgetStyle(GtkWidget* widget);
    WidgetStyle(WidgetStyle const&) = delete;
    WidgetStyle& operator=(WidgetStyle const&) = delete;
    ~WidgetStyle();

    // The selector of this widget alone, such as ".dorvo-style-3", to write its rules with.
    std::string const& Selector() const { return m_selector; }

    // Replaces the widget's rules with `css`; an empty text takes them all away.
    void Set(std::string_view css);

private:
    std::string m_selector;
    GlibPtr<GdkDisplay> m_display;
    GlibPtr<GtkCssProvider> m_provider;
};

} // namespace framework::toolkit::gtk
