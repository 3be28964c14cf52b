#pragma once

#include "runtime/Initialiser.h"

#include <span>

namespace framework {

// The records of the run-time layer's own classes, one initialiser each, in the order they are built.
// _RuntimeRunInitialisers performs them before the program's entries; the desktop layer builds the same
// records, then its own, when the application asks for the external classes.
std::span<Initialiser const> RuntimeClassInitialisers();

} // namespace framework
