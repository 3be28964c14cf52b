#include "desktop/DesktopHTMLViewerBase.h"

namespace framework {

namespace {

constexpr Property kProperties[] = {
    {.name = "Renderer",
     .type = PropertyType::Integer,
     .set = PropertySetter<&DesktopHTMLViewerBase::SetRenderer>,
     .flags = PropertyFlags::Hidden},
};
static_assert(std::size(kProperties) == 1);

} // namespace

ClassRecord& DesktopHTMLViewerBase::Record() {
    static ClassRecord* record = nullptr;
    if (record)
        return *record;
    record = &ClassRecord::Make(&DesktopUIControl::Record());
    record->SetName("DesktopHTMLViewerBase").SetProperties(kProperties);
    return *record;
}

} // namespace framework
