/*
 * Wraps a GtkTextView in a scrolled window and carries the toolkit's text settings onto it. Each
 * setter stores its value in a field, then rebuilds the view's whole CSS rule from every stored
 * value (UpdateCss), so no setting undoes another. Font size and line spacing together decide the
 * extra pixels between lines (UpdateLineSpacing). Editing commands go to the text view's own named
 * actions.
 */
#include "toolkit/gtk/GtkTextViewPeer.h"

#include "toolkit/gtk/CssColor.h"
#include "toolkit/gtk/QuietTextView.h"

#include <cmath>
#include <iterator>

namespace framework::toolkit::gtk {

namespace {

// The scroller becomes the peer's outer widget and the view its inner one, reached through
// Scroller() and View().
GtkWidget* ScrolledAround(GtkWidget* view) {
    auto* scroller = gtk_scrolled_window_new();
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scroller), view);
    return scroller;
}

struct EditingAction {
    EditingCommand command;
    char const* action;
};

// The text view's own actions, the ones its context menu and key bindings use.
constexpr EditingAction kEditingActions[] = {
    {.command = EditingCommand::Undo, .action = "text.undo"},
    {.command = EditingCommand::Cut, .action = "clipboard.cut"},
    {.command = EditingCommand::Copy, .action = "clipboard.copy"},
    {.command = EditingCommand::Paste, .action = "clipboard.paste"},
    {.command = EditingCommand::Delete, .action = "selection.delete"},
    {.command = EditingCommand::SelectAll, .action = "selection.select-all"},
};
static_assert(std::size(kEditingActions) == 6);

// The pixel size of a line of GTK's default font on a usual screen, for line spacing when no size is given.
constexpr double kDefaultFontPixels = 14.0;
// 96 pixels per inch over 72 points per inch: a 12 pt font gives 12 × 96 / 72 = 16 pixels a line.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

// A font name inside a quoted CSS string: quotes and backslashes escaped, line breaks dropped.
std::string CssEscaped(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        // For example, the name My "Font" becomes My \"Font\", so the quote cannot end the CSS
        // string early.
        if (c == '"' || c == '\\')
            escaped += '\\';
        if (c != '\n' && c != '\r')
            escaped += c;
    }
    return escaped;
}

} // namespace

GtkTextViewPeer::GtkTextViewPeer(ControlPeerClient& client)
    : GtkTextViewPeer(client, gtk_text_view_new()) {}

GtkTextViewPeer::GtkTextViewPeer(ControlPeerClient& client, GtkWidget* view)
    : NativeControlPeerOf(ScrolledAround(view), view, client)
    , m_style(view) {
    QuietTextView(GTK_TEXT_VIEW(view), m_handlers);
}

GtkTextViewPeer::~GtkTextViewPeer() = default;

void GtkTextViewPeer::SetText(std::string_view text) {
    // The length is passed, so GTK reads exactly the view's bytes and needs no terminating NUL.
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(View()), text.data(), static_cast<int>(text.size()));
}

void GtkTextViewPeer::SetTextColor(Rgba color) {
    m_textColor = color;
    UpdateCss();
}

void GtkTextViewPeer::SetBackgroundColor(Rgba color) {
    m_backgroundColor = color;
    UpdateCss();
}

void GtkTextViewPeer::SetStyle(TextStyle const& style) {
    // "System" is stored as an empty name, for which UpdateCss writes no font-family and the
    // theme's font stays.
    m_fontName = style.fontName == "System" ? std::string() : std::string(style.fontName);
    m_fontSize = style.fontSize;
    m_bold = style.bold;
    m_italic = style.italic;
    m_underline = style.underline;
    UpdateCss();
    // Line spacing is measured in line heights, which depend on the font size, so it is recomputed
    // with the style.
    UpdateLineSpacing();
}

void GtkTextViewPeer::SetAlignment(TextAlignment alignment) {
    // Any alignment other than Center and Right is shown left-aligned.
    auto justification = GTK_JUSTIFY_LEFT;
    if (alignment == TextAlignment::Center)
        justification = GTK_JUSTIFY_CENTER;
    else if (alignment == TextAlignment::Right)
        justification = GTK_JUSTIFY_RIGHT;
    gtk_text_view_set_justification(View(), justification);
}

void GtkTextViewPeer::SetWrapping(bool multiLine) {
    // Word-and-character wrapping breaks between words, and inside a word too long for a line.
    gtk_text_view_set_wrap_mode(View(), multiLine ? GTK_WRAP_WORD_CHAR : GTK_WRAP_NONE);
}

void GtkTextViewPeer::SetReadOnly(bool readOnly) {
    gtk_text_view_set_editable(View(), !readOnly);
}

void GtkTextViewPeer::SetScrollbars(bool horizontal, bool vertical) {
    // Without a scroll bar the view still scrolls (to the cursor), and it never grows to its text's size.
    gtk_scrolled_window_set_policy(Scroller(), horizontal ? GTK_POLICY_AUTOMATIC : GTK_POLICY_EXTERNAL,
                                   vertical ? GTK_POLICY_AUTOMATIC : GTK_POLICY_EXTERNAL);
}

void GtkTextViewPeer::SetBorder(bool border) {
    gtk_scrolled_window_set_has_frame(Scroller(), border);
}

void GtkTextViewPeer::SetLineSpacing(double lineSpacing) {
    m_lineSpacing = lineSpacing;
    UpdateLineSpacing();
}

bool GtkTextViewPeer::RunEditingCommand(EditingCommand command) {
    for (auto const& entry : kEditingActions) {
        // Gives whether GTK found and activated the action; a command with no entry gives false.
        if (entry.command == command)
            return gtk_widget_activate_action(GTK_WIDGET(View()), entry.action, nullptr);
    }
    return false;
}

void GtkTextViewPeer::UpdateCss() {
    std::string text;
    // A declaration is written only for a value that was set (a colour present, a name not empty,
    // a size above 0); the theme decides the rest.
    if (m_textColor)
        text += "color: " + CssColor(*m_textColor) + ";";
    if (!m_fontName.empty())
        text += "font-family: \"" + CssEscaped(m_fontName) + "\";";
    if (m_fontSize > 0)
        text += "font-size: " + CssNumber(m_fontSize) + "pt;";
    if (m_bold)
        text += "font-weight: bold;";
    if (m_italic)
        text += "font-style: italic;";
    if (m_underline)
        text += "text-decoration-line: underline;";
    std::string const& view = m_style.Selector();
    // For example, a 12 pt size yields "<selector> {font-size: 12pt;}"; the background goes on the
    // view's text node, the area behind the text.
    std::string css = view + " {" + text + "}";
    if (m_backgroundColor)
        css += " " + view + " text { background-color: " + CssColor(*m_backgroundColor) + "; }";
    m_style.Set(css);
}

void GtkTextViewPeer::UpdateLineSpacing() {
    // The spacing is a multiple of the line height; GTK adds pixels between lines, inside wrapped lines too.
    double linePixels = m_fontSize > 0 ? m_fontSize * kPixelsPerPoint : kDefaultFontPixels;
    // For example, a 12 pt font and spacing 1.5 give 0.5 × 16 = 8 extra pixels; a spacing of 1 or
    // below gives 0.
    int extra = static_cast<int>(std::lround(std::max(0.0, m_lineSpacing - 1.0) * linePixels));
    gtk_text_view_set_pixels_below_lines(View(), extra);
    gtk_text_view_set_pixels_inside_wrap(View(), extra);
}

} // namespace framework::toolkit::gtk
