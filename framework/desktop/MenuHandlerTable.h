#pragma once

#include "runtime/Invoke.h"

#include <map>
#include <string>
#include <string_view>

namespace framework {

// The menu handlers bound on a control, a window or the application: for each menu item name, the action
// called on the object that bound it.
class MenuHandlerTable {
public:
    // Binds `action` to `name`; a second binding replaces the first, and a nil action removes it.
    void Bind(std::string_view name, Routine action);
    // The action bound to `name`; nil when none is.
    Routine Find(std::string_view name) const;
    // Calls the action bound to `name` on `receiver`; false when none is bound or the action answered false.
    bool Handle(Object& receiver, std::string_view name) const;

private:
    std::map<std::string, Routine, std::less<>> m_actions;
};

} // namespace framework
