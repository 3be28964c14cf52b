/*
 * Registers the one property shared by the text controls and implements its setter. The setter
 * stores the flag, then calls the SpellCheckingChanged hook so a subclass can pass the flag on.
 */
#include "desktop/DesktopTextControl.h"

#include "runtime/LazyClassRecord.h"
#include "runtime/MainThread.h"

namespace framework {

namespace {

constexpr Property kProperties[] = {
    {.name = "AllowSpellChecking",
     .type = PropertyType::Boolean,
     .set = PropertySetter<&DesktopTextControl::SetAllowSpellChecking>},
};
static_assert(std::size(kProperties) == 1);

} // namespace

// The flag is stored before the hook runs, so an override that reads AllowSpellChecking sees the
// new value.
void DesktopTextControl::SetAllowSpellChecking(bool allow) {
    RequireMainThread();
    m_allowSpellChecking = allow;
    SpellCheckingChanged();
}

ClassRecord& DesktopTextControl::Record() {
    static LazyClassRecord record;
    return record.Get(&DesktopUIControl::Record, [](ClassRecord& self) {
        self.SetName("DesktopTextControl").SetProperties(kProperties);
    });
}

} // namespace framework
