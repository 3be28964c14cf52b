#pragma once

#include "toolkit/Toolkit.h"

#include <memory>

// The one name of the GTK toolkit that code outside toolkit/ may see: the process entry hands it to the run
// (_RuntimeUseToolkit) before the run starts. It shows nothing of GTK.
namespace framework::toolkit::gtk {

// A new GTK toolkit, not yet initialised.
std::unique_ptr<Toolkit> MakeGtkToolkit();

} // namespace framework::toolkit::gtk
