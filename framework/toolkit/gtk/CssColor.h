#pragma once

#include "toolkit/Geometry.h"

#include <string>

namespace framework::toolkit::gtk {

// The colour as a CSS value: "rgba(255,255,255,1.000)".
std::string CssColor(Rgba color);

// A number as CSS writes it, whatever the process's locale: "10.500".
std::string CssNumber(double value);

} // namespace framework::toolkit::gtk
