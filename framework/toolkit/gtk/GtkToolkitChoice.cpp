/*
 * Builds a new, uninitialised GTK toolkit behind the general Toolkit interface.
 */
#include "toolkit/gtk/GtkToolkitChoice.h"

#include "toolkit/gtk/GtkToolkit.h"

namespace framework::toolkit::gtk {

std::unique_ptr<Toolkit> MakeGtkToolkit() {
    return std::make_unique<GtkToolkit>();
}

} // namespace framework::toolkit::gtk
