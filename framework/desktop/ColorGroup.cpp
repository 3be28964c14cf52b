#include "desktop/ColorGroup.h"

#include "desktop/FailPoints.h"

namespace framework {

void ColorGroup::Constructor(Color color) {
    fail::ColorGroupConstructor.Pass();
    m_color = color;
}

ClassRecord& ColorGroup::Record() {
    static ClassRecord* record = nullptr;
    if (!record) {
        record = &ClassRecord::Make(&Object::Record());
        record->SetName("ColorGroup").SetFactory([]() -> Ref<Object> { return make<ColorGroup>(); });
    }
    return *record;
}

} // namespace framework
