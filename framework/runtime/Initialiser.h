#pragma once

#include <string_view>

namespace framework {

// One entry of an initialiser table; the program's entries are appended after the framework's own. An
// entry that gives a module value its start may name the finaliser that puts it back when the run ends, so
// that no object of the run outlives it.
struct Initialiser {
    std::string_view name;
    void (*run)();
    void (*finalise)() = nullptr;
};

} // namespace framework
