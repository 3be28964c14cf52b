#include "desktop/DesktopTextControl.h"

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

void DesktopTextControl::SetAllowSpellChecking(bool allow) {
    RequireMainThread();
    m_allowSpellChecking = allow;
    SpellCheckingChanged();
}

ClassRecord& DesktopTextControl::Record() {
    static ClassRecord* record = nullptr;
    if (record)
        return *record;
    record = &ClassRecord::Make(&DesktopUIControl::Record());
    record->SetName("DesktopTextControl").SetProperties(kProperties);
    return *record;
}

} // namespace framework
