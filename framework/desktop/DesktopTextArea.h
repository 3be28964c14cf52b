/*
 * Declares the multi-line text area, the two enumerations its settings use and the fields behind
 * every setting. Each getter returns its field directly. Setters given a body here only store
 * their value; the others are defined in the .cpp and also forward to the native view when one
 * exists. The view is owned through a unique_ptr that MakeNativeSide fills and _Close releases.
 * Peer() exposes it to the DesktopUIControl base, so PushStateToPeer can send the base's settings
 * and these ones to the same view.
 */
#pragma once

#include "desktop/ColorGroup.h"
#include "desktop/DesktopTextControl.h"
#include "toolkit/TextViewPeer.h"

#include <memory>
#include <string>

namespace framework {

// The alignment of a text control's text.
enum class TextAlignments : std::int64_t { Default = 0, Left = 1, Center = 2, Right = 3 };
// The unit of a font size.
enum class FontUnits : std::uint8_t { Default = 0, Pixel = 1, Point = 2, Inch = 3, Millimeter = 4 };

// A multi-line text area. Every setting is kept even where the native view has no counterpart, so that
// reading it back gives what was set. An enumeration code outside its enumeration raises
// InvalidArgumentException.
class DesktopTextArea final : public DesktopTextControl {
public:
    // How the area takes text that is not plain Unicode.
    enum class UnicodeModes : std::int64_t { Native = 0, Characters = 1, Graphemes = 2, CodePoints = 3 };

    // Every field starts from the initializer below; no peer exists until MakeNativeSide runs.
    DesktopTextArea() = default;
    ~DesktopTextArea() override;

    // Returns the stored group, or nil when none was set; nothing is read back from the peer.
    Ref<ColorGroup> BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(Ref<ColorGroup> const& color);
    Ref<ColorGroup> TextColor() const { return m_textColor; }
    void SetTextColor(Ref<ColorGroup> const& color);

    std::string const& Text() const { return m_text; }
    void SetText(std::string_view text);
    bool HasBorder() const { return m_hasBorder; }
    void SetHasBorder(bool hasBorder);
    // Format, HideSelection, LineHeight, AllowStyledText, AllowFocusRing, AllowTabs,
    // MaximumCharactersAllowed and ValidationMask are set inline, with no main-thread check and no
    // peer update.
    std::string const& Format() const { return m_format; }
    void SetFormat(std::string_view format) { m_format = format; }
    bool HideSelection() const { return m_hideSelection; }
    void SetHideSelection(bool hide) { m_hideSelection = hide; }
    // Defaults to 0 and is only stored; LineSpacing, not this value, is what the peer receives.
    double LineHeight() const { return m_lineHeight; }
    void SetLineHeight(double lineHeight) { m_lineHeight = lineHeight; }
    // Defaults to 1 and is forwarded to the peer unchanged.
    double LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(double lineSpacing);
    bool MultiLine() const { return m_multiLine; }
    void SetMultiLine(bool multiLine);
    // The defaults give no horizontal scrollbar and one vertical scrollbar.
    bool HasHorizontalScrollbar() const { return m_hasHorizontalScrollbar; }
    void SetHasHorizontalScrollbar(bool has);
    bool HasVerticalScrollbar() const { return m_hasVerticalScrollbar; }
    void SetHasVerticalScrollbar(bool has);
    bool AllowStyledText() const { return m_allowStyledText; }
    void SetAllowStyledText(bool allow) { m_allowStyledText = allow; }
    bool AllowFocusRing() const { return m_allowFocusRing; }
    void SetAllowFocusRing(bool allow) { m_allowFocusRing = allow; }
    bool Bold() const { return m_bold; }
    void SetBold(bool bold);
    bool Italic() const { return m_italic; }
    void SetItalic(bool italic);
    bool Underline() const { return m_underline; }
    void SetUnderline(bool underline);
    // "System" names the toolkit's own font; a size of 0 is its default size.
    std::string const& FontName() const { return m_fontName; }
    void SetFontName(std::string_view fontName);
    float FontSize() const { return m_fontSize; }
    void SetFontSize(float fontSize);
    FontUnits FontUnit() const { return m_fontUnit; }
    void SetFontUnit(FontUnits fontUnit);
    bool AllowTabs() const { return m_allowTabs; }
    void SetAllowTabs(bool allow) { m_allowTabs = allow; }
    // Starts at Default (0); SetTextAlignment rejects any code above Right (3).
    TextAlignments TextAlignment() const { return m_textAlignment; }
    void SetTextAlignment(TextAlignments alignment);
    // 0: no limit.
    std::int64_t MaximumCharactersAllowed() const { return m_maximumCharactersAllowed; }
    void SetMaximumCharactersAllowed(std::int64_t maximum) { m_maximumCharactersAllowed = maximum; }
    std::string const& ValidationMask() const { return m_validationMask; }
    void SetValidationMask(std::string_view mask) { m_validationMask = mask; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    UnicodeModes UnicodeMode() const { return m_unicodeMode; }
    void SetUnicodeMode(UnicodeModes mode);

    // Closes the base part, then destroys the native view.
    void _Close() override;

    static ClassRecord& Record();

protected:
    // A non-owning pointer for the base class; it is null before MakeNativeSide and again after
    // _Close.
    toolkit::ControlPeer* Peer() const override { return m_peer.get(); }
    void MakeNativeSide() override;
    void PushStateToPeer() override;
    // Sends the base's spell-checking flag to the peer, if one exists.
    void SpellCheckingChanged() override;

private:
    void PushStyle();

    // Sole owner of the native view. Every forwarding setter tests it for null first.
    std::unique_ptr<toolkit::TextViewPeer> m_peer;
    // Nil until a color is set; a nil color is never sent to the peer.
    Ref<ColorGroup> m_backgroundColor;
    Ref<ColorGroup> m_textColor;
    std::string m_text;
    bool m_hasBorder{true};
    std::string m_format;
    bool m_hideSelection{true};
    double m_lineHeight{0};
    double m_lineSpacing{1};
    bool m_multiLine{true};
    bool m_hasHorizontalScrollbar{false};
    bool m_hasVerticalScrollbar{true};
    bool m_allowStyledText{false};
    bool m_allowFocusRing{true};
    bool m_bold{false};
    bool m_italic{false};
    bool m_underline{false};
    std::string m_fontName{"System"};
    float m_fontSize{0};
    // Stored only; PushStyle sends no unit with the size.
    FontUnits m_fontUnit{FontUnits::Default};
    bool m_allowTabs{false};
    TextAlignments m_textAlignment{TextAlignments::Default};
    std::int64_t m_maximumCharactersAllowed{0};
    std::string m_validationMask;
    bool m_readOnly{false};
    // Stored only; the peer is never told the mode.
    UnicodeModes m_unicodeMode{UnicodeModes::Native};
};

} // namespace framework
