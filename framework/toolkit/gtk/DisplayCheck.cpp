#include "toolkit/gtk/DisplayCheck.h"

#include "runtime/Exceptions.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <string>

namespace framework::toolkit::gtk {

namespace {

// The displays the environment names, as the operator would look for them.
std::string NamedDisplays() {
    std::string names;
    for (char const* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        char const* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        names += names.empty() ? "" : " or ";
        names += std::string("\"") + value + "\"";
    }
    return names;
}

} // namespace

void OpenDisplay() {
    // A second gtk_init_check answers true even when the first could not open the display: whether there is
    // one is asked of GDK.
    if (gtk_init_check() && gdk_display_get_default())
        return;
    auto const names = NamedDisplays();
    if (names.empty())
        throw RuntimeException("No display can be opened: neither DISPLAY nor WAYLAND_DISPLAY names one");
    throw RuntimeException("The display " + names + " cannot be opened");
}

} // namespace framework::toolkit::gtk
