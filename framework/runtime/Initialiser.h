#pragma once

#include <string_view>

namespace framework {

// One entry of an initialiser table; the program's entries are appended after the framework's own.
struct Initialiser {
    std::string_view name;
    void (*run)();
};

} // namespace framework
