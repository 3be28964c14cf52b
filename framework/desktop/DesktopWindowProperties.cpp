/*
 * Setters for a window's properties that store the framework's copy of each value and, when a
 * native peer exists, forward the change to it. Every public setter here first requires the main
 * thread, and sizes and limits are checked for negative values before anything is stored. Resize
 * and _Move go through ApplyContentSize, which tells each DesktopUIControl child the old and new
 * size, then give the size to the peer. PushStateToPeer replays the stored state onto the peer in
 * one pass, reusing the Push helpers the setters call.
 */
#include "desktop/DesktopWindow.h"

#include "desktop/DesktopUIControl.h"
#include "desktop/FailPoints.h"
#include "runtime/MainThread.h"

#include <string>

namespace framework {

namespace {

// Raises InvalidArgumentException naming the property and the value: a width of -5 gives "A
// window's width cannot be -5". Zero passes.
void CheckNotNegative(std::int64_t value, std::string_view what) {
    if (value < 0)
        throw InvalidArgumentException("A window's " + std::string(what) + " cannot be " +
                                       std::to_string(value));
}

} // namespace

void DesktopWindow::SetTitle(std::string_view title) {
    RequireMainThread();
    m_title = title;
    if (m_peer)
        m_peer->SetTitle(m_title);
}

void DesktopWindow::SetWidth(std::int64_t width) {
    RequireMainThread();
    CheckNotNegative(width, "width");
    // Only the width changes and the stored height is carried over, so a window at {800, 600} that
    // is set to width 1024 becomes {1024, 600}.
    Resize({width, m_size.height});
}

void DesktopWindow::SetHeight(std::int64_t height) {
    RequireMainThread();
    CheckNotNegative(height, "height");
    Resize({m_size.width, height});
}

void DesktopWindow::Resize(toolkit::Size size) {
    ApplyContentSize(size);
    if (m_peer)
        m_peer->SetContentSize(size);
}

void DesktopWindow::ApplyContentSize(toolkit::Size size) {
    // std::exchange stores the new size and keeps the old one, so controls can be told both ends
    // of the change.
    toolkit::Size const from = std::exchange(m_size, size);
    // An unchanged size notifies no control, but Resize still gives that size to the peer.
    if (from == size)
        return;
    for (auto const& control : m_controls) {
        // Only controls that are DesktopUIControl get _ParentResized; the others are skipped.
        if (auto* ui = dynamic_cast<DesktopUIControl*>(control.get()))
            ui->_ParentResized(from, size);
    }
}

void DesktopWindow::SetMinimumWidth(std::int64_t width) {
    RequireMainThread();
    CheckNotNegative(width, "minimum width");
    m_minimum.width = width;
    // Both limits go to the peer together, so changing one dimension sends the stored minimum and
    // maximum again.
    PushSizeLimits();
}

void DesktopWindow::SetMinimumHeight(std::int64_t height) {
    RequireMainThread();
    CheckNotNegative(height, "minimum height");
    m_minimum.height = height;
    PushSizeLimits();
}

void DesktopWindow::SetMaximumWidth(std::int64_t width) {
    RequireMainThread();
    CheckNotNegative(width, "maximum width");
    m_maximum.width = width;
    PushSizeLimits();
}

void DesktopWindow::SetMaximumHeight(std::int64_t height) {
    RequireMainThread();
    CheckNotNegative(height, "maximum height");
    m_maximum.height = height;
    PushSizeLimits();
}

void DesktopWindow::SetType(Types type) {
    RequireMainThread();
    // Types::Document is the only type accepted. Any other code raises, and the message gives both
    // codes.
    if (type != Types::Document)
        throw InvalidArgumentException("Window type " + std::to_string(static_cast<std::int64_t>(type)) +
                                       " is not one this platform makes; only " +
                                       std::to_string(static_cast<std::int64_t>(Types::Document)) + " is");
    m_type = type;
}

void DesktopWindow::SetDefaultLocation(Locations location) {
    RequireMainThread();
    auto const code = static_cast<std::int64_t>(location);
    // Accepts any code from Locations::Default through Locations::MainScreen inclusive, going by
    // the enumeration's numeric order.
    if (code < static_cast<std::int64_t>(Locations::Default) ||
        code > static_cast<std::int64_t>(Locations::MainScreen))
        throw InvalidArgumentException(std::to_string(code) + " is not a code of DesktopWindow.Locations");
    m_defaultLocation = location;
}

void DesktopWindow::SetHasCloseButton(bool has) {
    RequireMainThread();
    m_hasCloseButton = has;
    if (m_peer)
        m_peer->SetHasCloseButton(has);
}

void DesktopWindow::SetHasMaximizeButton(bool has) {
    RequireMainThread();
    // The value is only stored. No peer call is made here, and PushStateToPeer does not send it
    // either.
    m_hasMaximizeButton = has;
}

void DesktopWindow::SetHasMinimizeButton(bool has) {
    RequireMainThread();
    m_hasMinimizeButton = has;
}

void DesktopWindow::SetHasFullScreenButton(bool has) {
    RequireMainThread();
    m_hasFullScreenButton = has;
}

void DesktopWindow::SetResizeable(bool resizeable) {
    RequireMainThread();
    m_resizeable = resizeable;
    if (m_peer)
        m_peer->SetResizable(resizeable);
}

void DesktopWindow::SetFullScreen(bool fullScreen) {
    RequireMainThread();
    // An armed fail point raises here before any state changes, so the stored flag and the peer
    // keep their old values.
    fail::WindowSetFullScreen.Pass();
    m_fullScreen = fullScreen;
    if (m_peer)
        m_peer->SetFullScreen(fullScreen);
}

void DesktopWindow::SetVisible(bool visible) {
    RequireMainThread();
    m_visible = visible;
    // With no peer, or while the window is being built, only the flag is stored.
    if (!m_peer || m_building)
        return;
    // Showing goes through ShowNative, while hiding calls the peer directly.
    if (visible)
        ShowNative();
    else
        m_peer->Hide();
}

void DesktopWindow::SetHasBackgroundColor(bool has) {
    RequireMainThread();
    m_hasBackgroundColor = has;
    PushBackgroundColor();
}

void DesktopWindow::SetBackgroundColor(Ref<ColorGroup> const& color) {
    RequireMainThread();
    fail::WindowSetBackgroundColor.Pass();
    m_backgroundColor = color;
    PushBackgroundColor();
}

Ref<DesktopMenuBar> DesktopWindow::MenuBar() const {
    RequireMainThread();
    return m_menuBar.Get();
}

void DesktopWindow::SetMenuBar(Ref<DesktopMenuBar> const& menuBar) {
    RequireMainThread();
    fail::WindowSetMenuBar.Pass();
    // Set moves this window's observation from the old bar to the new one before the peer is given
    // the new snapshot.
    m_menuBar.Set(menuBar);
    PushMenuBar();
}

// Requires a non-null m_peer: the direct calls dereference it without a check, while the Push
// helpers check it themselves.
void DesktopWindow::PushStateToPeer() {
    m_peer->SetTitle(m_title);
    m_peer->SetContentSize(m_size);
    PushSizeLimits();
    m_peer->SetResizable(m_resizeable);
    m_peer->SetHasCloseButton(m_hasCloseButton);
    m_peer->SetFullScreen(m_fullScreen);
    PushBackgroundColor();
    PushMenuBar();
}

void DesktopWindow::PushSizeLimits() {
    if (m_peer)
        m_peer->SetSizeLimits(m_minimum, m_maximum);
}

void DesktopWindow::PushBackgroundColor() {
    if (!m_peer)
        return;
    // The peer gets a color only when the flag is set and a color is held. If either is missing,
    // nullopt clears it.
    if (m_hasBackgroundColor && m_backgroundColor)
        m_peer->SetBackgroundColor(m_backgroundColor->Value().ToRgba());
    else
        m_peer->SetBackgroundColor(std::nullopt);
}

void DesktopWindow::PushMenuBar() {
    if (!m_peer)
        return;
    auto const model = m_menuBar.Snapshot();
    // The model is a local, so the pointer handed to the peer is valid only while this function
    // runs.
    m_peer->SetMenuBar(model ? &*model : nullptr);
}

// Both size checks come before any store, so a negative height leaves left and top unchanged. The
// position is stored but not sent to the peer here.
void DesktopWindow::_Move(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height) {
    RequireMainThread();
    CheckNotNegative(width, "width");
    CheckNotNegative(height, "height");
    m_left = left;
    m_top = top;
    Resize({width, height});
}

} // namespace framework
