#pragma once

#include "toolkit/TextViewPeer.h"
#include "toolkit/gtk/NativeControl.h"
#include "toolkit/gtk/SignalHandlers.h"
#include "toolkit/gtk/WidgetStyle.h"

#include <gtk/gtk.h>

#include <optional>
#include <string>

namespace framework::toolkit::gtk {

// A GtkTextView in a GtkScrolledWindow. Colours and font go through a CSS provider of the view's own.
// GTK 4 has no spell checking: the setting is kept and has no effect. Its keys open nothing over the
// display and F7 shows no caret (QuietTextView).
class GtkTextViewPeer final : public NativeControlPeerOf<TextViewPeer> {
public:
    explicit GtkTextViewPeer(ControlPeerClient& client);
    ~GtkTextViewPeer() override;

    void SetText(std::string_view text) override;
    void SetTextColor(Rgba color) override;
    void SetBackgroundColor(Rgba color) override;
    void SetStyle(TextStyle const& style) override;
    void SetAlignment(TextAlignment alignment) override;
    void SetWrapping(bool multiLine) override;
    void SetReadOnly(bool readOnly) override;
    void SetScrollbars(bool horizontal, bool vertical) override;
    void SetBorder(bool border) override;
    void SetLineSpacing(double lineSpacing) override;
    void SetSpellChecking(bool spellChecking) override { m_spellChecking = spellChecking; }

    bool RunEditingCommand(EditingCommand command) override;

private:
    GtkTextViewPeer(ControlPeerClient& client, GtkWidget* view);
    GtkTextView* View() const { return GTK_TEXT_VIEW(NativeView().Inner()); }
    GtkScrolledWindow* Scroller() const { return GTK_SCROLLED_WINDOW(NativeView().Outer()); }
    void UpdateCss();
    void UpdateLineSpacing();

    WidgetStyle m_style;
    std::optional<Rgba> m_textColor;
    std::optional<Rgba> m_backgroundColor;
    std::string m_fontName;
    double m_fontSize{0};
    bool m_bold{false};
    bool m_italic{false};
    bool m_underline{false};
    double m_lineSpacing{1.0};
    bool m_spellChecking{false};
    SignalHandlers m_handlers;
};

} // namespace framework::toolkit::gtk
