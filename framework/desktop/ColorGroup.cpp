/*
 * Builds a ColorGroup from one colour, passing its fail point first, and registers the class under
 * Object with its factory.
 */
#include "desktop/ColorGroup.h"

#include "desktop/FailPoints.h"
#include "runtime/LazyClassRecord.h"

namespace framework {

void ColorGroup::Constructor(Color color) {
    fail::ColorGroupConstructor.Pass();
    m_color = color;
}

ClassRecord& ColorGroup::Record() {
    static LazyClassRecord record;
    return record.Get(&Object::Record, [](ClassRecord& self) {
        self.SetName("ColorGroup").SetFactory(&NewObject<ColorGroup>);
    });
}

} // namespace framework
