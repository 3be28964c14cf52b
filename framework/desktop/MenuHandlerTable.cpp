/*
 * Maps menu item names to actions. Handle looks up the action and calls it, keeping the receiver
 * alive for the length of the call.
 */
#include "desktop/MenuHandlerTable.h"

namespace framework {

void MenuHandlerTable::Bind(std::string_view name, Routine action) {
    if (!action) {
        // Clearing a name that has no binding does nothing.
        if (auto found = m_actions.find(name); found != m_actions.end())
            m_actions.erase(found);
        return;
    }
    m_actions.insert_or_assign(std::string(name), action);
}

Routine MenuHandlerTable::Find(std::string_view name) const {
    auto found = m_actions.find(name);
    return found == m_actions.end() ? nullptr : found->second;
}

bool MenuHandlerTable::Handle(Object& receiver, std::string_view name) const {
    Routine action = Find(name);
    if (!action)
        return false;
    // The action may drop the last other reference to its receiver.
    Ref<Object> hold(&receiver);
    Value const answer = action(&receiver, {});
    auto const* handled = std::get_if<bool>(&answer);
    // Any answer that is not a bool counts as handled. Only an explicit false gives false.
    return !handled || *handled;
}

} // namespace framework
