/*
 * Declares the spell-checking flag shared by text controls, plus a protected hook, empty here,
 * that a subclass overrides to forward the flag.
 */
#pragma once

#include "desktop/DesktopUIControl.h"

namespace framework {

// What the text controls share.
class DesktopTextControl : public DesktopUIControl {
public:
    bool AllowSpellChecking() const { return m_allowSpellChecking; }
    void SetAllowSpellChecking(bool allow);

    static ClassRecord& Record();

protected:
    DesktopTextControl() = default;
    virtual void SpellCheckingChanged() {}

private:
    bool m_allowSpellChecking{false};
};

} // namespace framework
