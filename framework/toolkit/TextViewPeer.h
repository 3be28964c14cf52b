/*
 * Declares the native multi-line text view that the toolkit's CreateTextView gives. It also
 * declares the alignment and style values its setters take, and it inherits frame, focus and
 * editing commands from ControlPeer.
 */
#pragma once

#include "toolkit/ControlPeer.h"
#include "toolkit/Geometry.h"

#include <optional>
#include <string_view>

namespace framework::toolkit {

enum class TextAlignment { Default, Left, Center, Right };

// With every field at its default, the style asks for the toolkit's own font at its default size,
// plain. Equality compares every field, fontName by its characters.
struct TextStyle {
    std::string_view fontName; // "System" or empty: the toolkit's own font
    double fontSize{0};        // points; 0: the toolkit's default size
    bool bold{false};
    bool italic{false};
    bool underline{false};
    friend bool operator==(TextStyle const&, TextStyle const&) = default;
};

// A native multi-line text view.
class TextViewPeer : public ControlPeer {
public:
    virtual void SetText(std::string_view text) = 0;
    virtual void SetTextColor(Rgba color) = 0;
    virtual void SetBackgroundColor(Rgba color) = 0;
    virtual void SetStyle(TextStyle const& style) = 0;
    virtual void SetAlignment(TextAlignment alignment) = 0;
    virtual void SetWrapping(bool multiLine) = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
    virtual void SetScrollbars(bool horizontal, bool vertical) = 0;
    virtual void SetBorder(bool border) = 0;
    virtual void SetLineSpacing(double lineSpacing) = 0;
    virtual void SetSpellChecking(bool spellChecking) = 0;
};

} // namespace framework::toolkit
