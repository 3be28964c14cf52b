/*
 * Formats colours and numbers as CSS text, always with a dot as decimal separator.
 */
#include "toolkit/gtk/CssColor.h"

#include <glib.h>

namespace framework::toolkit::gtk {

std::string CssNumber(double value) {
    char text[G_ASCII_DTOSTR_BUF_SIZE];
    return g_ascii_formatd(text, sizeof text, "%.3f", value);
}

std::string CssColor(Rgba color) {
    // An alpha of 128 gives 128/255, written as 0.502.
    return "rgba(" + std::to_string(color.red) + "," + std::to_string(color.green) + "," +
           std::to_string(color.blue) + "," + CssNumber(color.alpha / 255.0) + ")";
}

} // namespace framework::toolkit::gtk
