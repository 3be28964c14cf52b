#pragma once

#include "desktop/Color.h"
#include "runtime/ClassRecord.h"

namespace framework {

// A group of colours for the places a colour is used. Made from a single colour, it holds that one colour
// for every appearance.
class ColorGroup final : public Object {
public:
    ColorGroup() = default;
    explicit ColorGroup(Color color) { Constructor(color); }

    // The initialisation from a single colour, given as its value.
    void Constructor(Color color);

    Color Value() const { return m_color; }

    static ClassRecord& Record();

private:
    Color m_color;
};

} // namespace framework
