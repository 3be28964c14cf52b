/*
 * Implements the text area's setters, its property table and the handover of its settings to the
 * native text view. Each forwarding setter checks the main thread, stores the value in a field and
 * sends it to the peer only when one exists. MakeNativeSide creates the peer through the current
 * toolkit and then PushStateToPeer replays the stored fields, so settings made before the peer
 * existed still reach it. The five font settings reach the peer through PushStyle, which always
 * sends them together. FontUnit and UnicodeMode are checked and stored but never sent to the peer
 * here.
 */
#include "desktop/DesktopTextArea.h"

#include "desktop/FailPoints.h"
#include "run/Run.h"
#include "runtime/LazyClassRecord.h"
#include "runtime/MainThread.h"

#include <string>

namespace framework {

namespace {

using Area = DesktopTextArea;

// Record attaches this table to the class. Each entry pairs a property name with the value type it
// expects and the member setter that PropertySetter binds for it. The setters reached this way
// include the inline ones that store without a main-thread check.
constexpr Property kProperties[] = {
    {.name = "HasBorder", .type = PropertyType::Boolean, .set = PropertySetter<&Area::SetHasBorder>},
    {.name = "Format", .type = PropertyType::Text, .set = PropertySetter<&Area::SetFormat>},
    {.name = "HideSelection", .type = PropertyType::Boolean, .set = PropertySetter<&Area::SetHideSelection>},
    {.name = "LineHeight", .type = PropertyType::Double, .set = PropertySetter<&Area::SetLineHeight>},
    {.name = "LineSpacing", .type = PropertyType::Double, .set = PropertySetter<&Area::SetLineSpacing>},
    {.name = "MultiLine", .type = PropertyType::Boolean, .set = PropertySetter<&Area::SetMultiLine>},
    {.name = "HasHorizontalScrollbar",
     .type = PropertyType::Boolean,
     .set = PropertySetter<&Area::SetHasHorizontalScrollbar>},
    {.name = "HasVerticalScrollbar",
     .type = PropertyType::Boolean,
     .set = PropertySetter<&Area::SetHasVerticalScrollbar>},
    {.name = "AllowStyledText",
     .type = PropertyType::Boolean,
     .set = PropertySetter<&Area::SetAllowStyledText>},
    {.name = "AllowFocusRing",
     .type = PropertyType::Boolean,
     .set = PropertySetter<&Area::SetAllowFocusRing>},
    {.name = "Bold", .type = PropertyType::Boolean, .set = PropertySetter<&Area::SetBold>},
    {.name = "Italic", .type = PropertyType::Boolean, .set = PropertySetter<&Area::SetItalic>},
    {.name = "FontName", .type = PropertyType::Text, .set = PropertySetter<&Area::SetFontName>},
    {.name = "FontSize", .type = PropertyType::Single, .set = PropertySetter<&Area::SetFontSize>},
    {.name = "FontUnit", .type = PropertyType::Enumeration8, .set = PropertySetter<&Area::SetFontUnit>},
    {.name = "Underline", .type = PropertyType::Boolean, .set = PropertySetter<&Area::SetUnderline>},
    {.name = "Text", .type = PropertyType::Text, .set = PropertySetter<&Area::SetText>},
    {.name = "AllowTabs", .type = PropertyType::Boolean, .set = PropertySetter<&Area::SetAllowTabs>},
    {.name = "TextAlignment",
     .type = PropertyType::Enumeration64,
     .set = PropertySetter<&Area::SetTextAlignment>},
    {.name = "MaximumCharactersAllowed",
     .type = PropertyType::Integer,
     .set = PropertySetter<&Area::SetMaximumCharactersAllowed>},
    {.name = "ValidationMask", .type = PropertyType::Text, .set = PropertySetter<&Area::SetValidationMask>},
    {.name = "ReadOnly", .type = PropertyType::Boolean, .set = PropertySetter<&Area::SetReadOnly>},
    {.name = "UnicodeMode",
     .type = PropertyType::Enumeration64,
     .set = PropertySetter<&Area::SetUnicodeMode>},
};
// Guards the table's length: adding or removing an entry without also changing this count fails
// the build.
static_assert(std::size(kProperties) == 23);

// Raises unless `code` is one of the enumeration's codes, 0 to `last`.
template <class Enumeration>
void CheckCode(Enumeration value, Enumeration last, std::string_view what) {
    // Converting through int64 lets the 8-bit FontUnits and the 64-bit enumerations compare on one
    // scale, and the check treats codes as running from 0 to `last` without gaps. For example,
    // FontUnits with `last` Millimeter (4) rejects 5 with the message "5 is not a code of
    // FontUnits". A 64-bit code of -1 is rejected by the lower bound.
    auto const code = static_cast<std::int64_t>(value);
    if (code < 0 || code > static_cast<std::int64_t>(last))
        throw InvalidArgumentException(std::to_string(code) + " is not a code of " + std::string(what));
}

// Default breaks out of the switch to the final return, which is also where any code outside the
// four named values would land.
toolkit::TextAlignment ToToolkit(TextAlignments alignment) {
    switch (alignment) {
    case TextAlignments::Left:
        return toolkit::TextAlignment::Left;
    case TextAlignments::Center:
        return toolkit::TextAlignment::Center;
    case TextAlignments::Right:
        return toolkit::TextAlignment::Right;
    case TextAlignments::Default:
        break;
    }
    return toolkit::TextAlignment::Default;
}

} // namespace

DesktopTextArea::~DesktopTextArea() = default;

// Creates the native text view first, then replays every stored setting into it. Until this call
// the settings live only in the fields.
void DesktopTextArea::MakeNativeSide() {
    m_peer = CurrentToolkit().CreateTextView(*this);
    PushStateToPeer();
}

// The thread check and the fail point run before the field changes, so if either raises, the old
// color stays stored. A nil color is stored, so BackgroundColor returns nil afterwards, but
// nothing is sent and the native view keeps its last color.
void DesktopTextArea::SetBackgroundColor(Ref<ColorGroup> const& color) {
    RequireMainThread();
    fail::TextAreaSetColor.Pass();
    m_backgroundColor = color;
    if (m_peer && color)
        m_peer->SetBackgroundColor(color->Value().ToRgba());
}

// Same order and nil rule as SetBackgroundColor: a nil color is kept in the field, but the peer
// keeps its last text color.
void DesktopTextArea::SetTextColor(Ref<ColorGroup> const& color) {
    RequireMainThread();
    fail::TextAreaSetColor.Pass();
    m_textColor = color;
    if (m_peer && color)
        m_peer->SetTextColor(color->Value().ToRgba());
}

void DesktopTextArea::SetText(std::string_view text) {
    RequireMainThread();
    m_text = text;
    if (m_peer)
        m_peer->SetText(m_text);
}

void DesktopTextArea::SetHasBorder(bool hasBorder) {
    RequireMainThread();
    m_hasBorder = hasBorder;
    if (m_peer)
        m_peer->SetBorder(hasBorder);
}

void DesktopTextArea::SetLineSpacing(double lineSpacing) {
    RequireMainThread();
    m_lineSpacing = lineSpacing;
    if (m_peer)
        m_peer->SetLineSpacing(lineSpacing);
}

// MultiLine reaches the peer as its wrapping switch.
void DesktopTextArea::SetMultiLine(bool multiLine) {
    RequireMainThread();
    m_multiLine = multiLine;
    if (m_peer)
        m_peer->SetWrapping(multiLine);
}

// Both scrollbar flags are sent together, so changing one also resends the stored value of the
// other.
void DesktopTextArea::SetHasHorizontalScrollbar(bool has) {
    RequireMainThread();
    m_hasHorizontalScrollbar = has;
    if (m_peer)
        m_peer->SetScrollbars(m_hasHorizontalScrollbar, m_hasVerticalScrollbar);
}

void DesktopTextArea::SetHasVerticalScrollbar(bool has) {
    RequireMainThread();
    m_hasVerticalScrollbar = has;
    if (m_peer)
        m_peer->SetScrollbars(m_hasHorizontalScrollbar, m_hasVerticalScrollbar);
}

// Each font setter stores its own part and then resends the whole style through PushStyle, which
// carries all five font fields at once.
void DesktopTextArea::SetBold(bool bold) {
    RequireMainThread();
    m_bold = bold;
    PushStyle();
}

void DesktopTextArea::SetItalic(bool italic) {
    RequireMainThread();
    m_italic = italic;
    PushStyle();
}

void DesktopTextArea::SetUnderline(bool underline) {
    RequireMainThread();
    m_underline = underline;
    PushStyle();
}

void DesktopTextArea::SetFontName(std::string_view fontName) {
    RequireMainThread();
    m_fontName = fontName;
    PushStyle();
}

void DesktopTextArea::SetFontSize(float fontSize) {
    RequireMainThread();
    m_fontSize = fontSize;
    PushStyle();
}

// The unit is checked against 0 to Millimeter (4) and then stored. It is not pushed here and
// PushStyle does not carry it, so a change does not reach an existing peer.
void DesktopTextArea::SetFontUnit(FontUnits fontUnit) {
    RequireMainThread();
    CheckCode(fontUnit, FontUnits::Millimeter, "FontUnits");
    m_fontUnit = fontUnit;
}

// The code is checked before it is stored, so a rejected code leaves the old alignment in place.
// For example, 4 raises, while 0 (Default) passes and reaches the peer as the toolkit's default
// alignment.
void DesktopTextArea::SetTextAlignment(TextAlignments alignment) {
    RequireMainThread();
    CheckCode(alignment, TextAlignments::Right, "TextAlignments");
    m_textAlignment = alignment;
    if (m_peer)
        m_peer->SetAlignment(ToToolkit(alignment));
}

void DesktopTextArea::SetReadOnly(bool readOnly) {
    RequireMainThread();
    m_readOnly = readOnly;
    if (m_peer)
        m_peer->SetReadOnly(readOnly);
}

// Valid codes run from 0 to CodePoints (3). Like FontUnit, the mode is kept for reading back and
// is not handed to the peer.
void DesktopTextArea::SetUnicodeMode(UnicodeModes mode) {
    RequireMainThread();
    CheckCode(mode, UnicodeModes::CodePoints, "DesktopTextArea.UnicodeModes");
    m_unicodeMode = mode;
}

// The base class closes first, and only then is the native view destroyed. Afterwards the setters
// find a null peer and only store their values.
void DesktopTextArea::_Close() {
    DesktopTextControl::_Close();
    m_peer.reset();
}

// The base part sends frame, visibility, enablement, tooltip and focusability through Peer()
// before anything here. The early return covers a call made while no peer exists. Colors are sent
// only when they are set, so a nil color leaves the native default in place.
void DesktopTextArea::PushStateToPeer() {
    DesktopTextControl::PushStateToPeer();
    if (!m_peer)
        return;
    m_peer->SetText(m_text);
    if (m_backgroundColor)
        m_peer->SetBackgroundColor(m_backgroundColor->Value().ToRgba());
    if (m_textColor)
        m_peer->SetTextColor(m_textColor->Value().ToRgba());
    PushStyle();
    m_peer->SetAlignment(ToToolkit(m_textAlignment));
    m_peer->SetWrapping(m_multiLine);
    m_peer->SetReadOnly(m_readOnly);
    m_peer->SetScrollbars(m_hasHorizontalScrollbar, m_hasVerticalScrollbar);
    m_peer->SetBorder(m_hasBorder);
    m_peer->SetLineSpacing(m_lineSpacing);
    m_peer->SetSpellChecking(AllowSpellChecking());
}

// Hook called by DesktopTextControl::SetAllowSpellChecking after it stores the flag. Without a
// peer nothing needs to happen, because PushStateToPeer sends the flag once the peer is made.
void DesktopTextArea::SpellCheckingChanged() {
    if (m_peer)
        m_peer->SetSpellChecking(AllowSpellChecking());
}

// The stored values pass as they are, with no conversion by FontUnit. A size of 0 is sent as 0.
void DesktopTextArea::PushStyle() {
    if (m_peer)
        m_peer->SetStyle({.fontName = m_fontName,
                          .fontSize = m_fontSize,
                          .bold = m_bold,
                          .italic = m_italic,
                          .underline = m_underline});
}

// The static LazyClassRecord keeps the record across calls. Get receives the parent's record
// function and a lambda that names the class, sets NewObject<DesktopTextArea> as its factory and
// attaches kProperties.
ClassRecord& DesktopTextArea::Record() {
    static LazyClassRecord record;
    return record.Get(&DesktopTextControl::Record, [](ClassRecord& self) {
        self.SetName("DesktopTextArea").SetFactory(&NewObject<DesktopTextArea>).SetProperties(kProperties);
    });
}

} // namespace framework
