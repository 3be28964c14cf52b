/*
 * Registers the HTML viewer base class on top of DesktopUIControl's record, adding only the hidden
 * integer Renderer property.
 */
#include "desktop/DesktopHTMLViewerBase.h"

#include "runtime/LazyClassRecord.h"

namespace framework {

namespace {

constexpr Property kProperties[] = {
    {.name = "Renderer",
     .type = PropertyType::Integer,
     .set = PropertySetter<&DesktopHTMLViewerBase::SetRenderer>,
     .flags = PropertyFlags::Hidden},
};
// Pins the table to its single Renderer row.
static_assert(std::size(kProperties) == 1);

} // namespace

ClassRecord& DesktopHTMLViewerBase::Record() {
    static LazyClassRecord record;
    return record.Get(&DesktopUIControl::Record, [](ClassRecord& self) {
        self.SetName("DesktopHTMLViewerBase").SetProperties(kProperties);
    });
}

} // namespace framework
