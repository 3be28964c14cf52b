/*
 * Implements placement, focus, tab-stop and menu-command behaviour for controls that sit in a
 * window. Setters store into fields and forward to Peer() only when it returns non-null. Position
 * and size changes go through PushFrame, which also recomputes whether the native control may take
 * focus, since that depends on whether the frame still meets the window's content area. Menu
 * commands are looked up in the control's own handler table, and six editing commands can be run
 * by the native control itself. Focus events coming from the toolkit pass through
 * DispatchFromToolkit before the window is told and the event is raised.
 */
#include "desktop/DesktopUIControl.h"

#include "desktop/DesktopWindow.h"
#include "run/Dispatch.h"
#include "runtime/LazyClassRecord.h"
#include "runtime/MainThread.h"

#include <algorithm>
#include <optional>

namespace framework {

namespace {

using UI = DesktopUIControl;
using toolkit::EditingCommand;

// TabStop and AllowTabStop share one setter, with TabStop flagged deprecated. TabPanelIndex and
// InitialParent are flagged hidden.
constexpr Property kProperties[] = {
    {.name = "Left", .type = PropertyType::Integer, .set = PropertySetter<&UI::SetLeft>},
    {.name = "Top", .type = PropertyType::Integer, .set = PropertySetter<&UI::SetTop>},
    {.name = "Width", .type = PropertyType::Integer, .set = PropertySetter<&UI::SetWidth>},
    {.name = "Height", .type = PropertyType::Integer, .set = PropertySetter<&UI::SetHeight>},
    {.name = "LockLeft", .type = PropertyType::Boolean, .set = PropertySetter<&UI::SetLockLeft>},
    {.name = "LockTop", .type = PropertyType::Boolean, .set = PropertySetter<&UI::SetLockTop>},
    {.name = "LockRight", .type = PropertyType::Boolean, .set = PropertySetter<&UI::SetLockRight>},
    {.name = "LockBottom", .type = PropertyType::Boolean, .set = PropertySetter<&UI::SetLockBottom>},
    {.name = "TabIndex", .type = PropertyType::Integer, .set = PropertySetter<&UI::SetTabIndex>},
    {.name = "TabPanelIndex",
     .type = PropertyType::Integer,
     .set = PropertySetter<&UI::SetTabPanelIndex>,
     .flags = PropertyFlags::Hidden},
    {.name = "TabStop",
     .type = PropertyType::Boolean,
     .set = PropertySetter<&UI::SetAllowTabStop>,
     .flags = PropertyFlags::Deprecated},
    {.name = "AllowTabStop", .type = PropertyType::Boolean, .set = PropertySetter<&UI::SetAllowTabStop>},
    {.name = "Enabled", .type = PropertyType::Boolean, .set = PropertySetter<&UI::SetEnabled>},
    {.name = "Tooltip", .type = PropertyType::Text, .set = PropertySetter<&UI::SetTooltip>},
    {.name = "Visible", .type = PropertyType::Boolean, .set = PropertySetter<&UI::SetVisible>},
    {.name = "Transparent", .type = PropertyType::Boolean, .set = PropertySetter<&UI::SetTransparent>},
    {.name = "AllowAutoDeactivate",
     .type = PropertyType::Boolean,
     .set = PropertySetter<&UI::SetAllowAutoDeactivate>},
    {.name = "InitialParent",
     .type = PropertyType::Text,
     .set = PropertySetter<&UI::SetInitialParent>,
     .flags = PropertyFlags::Hidden},
};
// The build fails unless the table still holds exactly 18 entries.
static_assert(std::size(kProperties) == 18);

// The standard menu items whose commands a native control can carry out by itself.
struct NativeCommand {
    std::string_view menuItem;
    EditingCommand command;
};
// NativeCommandFor searches these pairs in order using exact string_view equality, so case must
// match. EditClear maps to Delete.
constexpr NativeCommand kNativeCommands[] = {
    {"EditUndo", EditingCommand::Undo},    {"EditCut", EditingCommand::Cut},
    {"EditCopy", EditingCommand::Copy},    {"EditPaste", EditingCommand::Paste},
    {"EditClear", EditingCommand::Delete}, {"EditSelectAll", EditingCommand::SelectAll},
};

// A linear scan over six entries; any other name yields nullopt.
std::optional<EditingCommand> NativeCommandFor(std::string_view menuItem) {
    for (auto const& entry : kNativeCommands) {
        if (entry.menuItem == menuItem)
            return entry.command;
    }
    return std::nullopt;
}

} // namespace

// Each frame setter changes one field and calls PushFrame, so the peer's frame and its
// focusability both follow the change.
void DesktopUIControl::SetLeft(std::int64_t left) {
    RequireMainThread();
    m_frame.left = left;
    PushFrame();
}

void DesktopUIControl::SetTop(std::int64_t top) {
    RequireMainThread();
    m_frame.top = top;
    PushFrame();
}

void DesktopUIControl::SetWidth(std::int64_t width) {
    RequireMainThread();
    m_frame.width = width;
    PushFrame();
}

void DesktopUIControl::SetHeight(std::int64_t height) {
    RequireMainThread();
    m_frame.height = height;
    PushFrame();
}

// Reaches the peer only through PushFocusable, which combines this flag with the content-area
// test.
void DesktopUIControl::SetAllowTabStop(bool allow) {
    RequireMainThread();
    m_allowTabStop = allow;
    PushFocusable();
}

// Visible and Enabled do not resend focusability; _TakesTabStop reads these fields directly when
// it is asked.
void DesktopUIControl::SetEnabled(bool enabled) {
    RequireMainThread();
    m_enabled = enabled;
    if (auto* peer = Peer())
        peer->SetEnabled(enabled);
}

void DesktopUIControl::SetTooltip(std::string_view tooltip) {
    RequireMainThread();
    m_tooltip = tooltip;
    if (auto* peer = Peer())
        peer->SetTooltip(tooltip);
}

void DesktopUIControl::SetVisible(bool visible) {
    RequireMainThread();
    m_visible = visible;
    if (auto* peer = Peer())
        peer->SetVisible(visible);
}

// Returns without effect for a control wholly outside the content area. Otherwise the window is
// told first, then the peer grabs focus; a missing window or missing peer skips only its own step.
void DesktopUIControl::SetFocus() {
    RequireMainThread();
    if (!_MeetsContentArea())
        return;
    if (auto window = Window())
        window->_ControlReceivedFocus(*this);
    if (auto* peer = Peer())
        peer->GrabFocus();
}

// False while no peer exists; the answer comes from the native control, not from a stored field.
bool DesktopUIControl::HasFocus() const {
    RequireMainThread();
    auto* peer = Peer();
    return peer && peer->HasFocus();
}

// Uses the live geometry test, so moving the control or resizing its window can change the answer
// without any setter being called.
bool DesktopUIControl::_TakesTabStop() const {
    return m_allowTabStop && m_visible && m_enabled && _MeetsContentArea();
}

// The control's span, left to left + width, must overlap the window's span, 0 to its width, and
// likewise vertically. For a window 400 wide: left 390 with width 20 meets, since 390 < 400 and
// 410 > 0. Left 400 does not meet. Left -20 with width 20 does not meet, because -20 + 20 = 0 is
// not greater than 0.
bool DesktopUIControl::_MeetsContentArea() const {
    auto const window = Window();
    if (!window)
        return true;
    // A control of no size counts as the point at its top left corner.
    auto const width = std::max<std::int64_t>(m_frame.width, 1);
    auto const height = std::max<std::int64_t>(m_frame.height, 1);
    return m_frame.left < window->Width() && m_frame.top < window->Height() && m_frame.left + width > 0 &&
           m_frame.top + height > 0;
}

// PushFocusable runs after the base's attach, because its content-area test depends on the
// control's window.
void DesktopUIControl::_AttachToWindow(DesktopWindow& window) {
    DesktopControl::_AttachToWindow(window);
    PushFocusable();
}

// The delta is the new size minus the old. For example, a width going from 300 to 350 gives +50.
// Locked left and right, the width grows by 50. Locked right only, left moves by 50. Otherwise
// nothing changes. The frame is pushed even when nothing moved, which also re-evaluates
// focusability against the new size.
void DesktopUIControl::_ParentResized(toolkit::Size from, toolkit::Size to) {
    auto const follow = [](std::int64_t& start, std::int64_t& extent, bool lockStart, bool lockEnd,
                           std::int64_t delta) {
        if (lockStart && lockEnd)
            extent += delta;
        else if (lockEnd)
            start += delta;
    };
    follow(m_frame.left, m_frame.width, m_lockLeft, m_lockRight, to.width - from.width);
    follow(m_frame.top, m_frame.height, m_lockTop, m_lockBottom, to.height - from.height);
    PushFrame();
}

void DesktopUIControl::_AddMenuHandler(std::string_view name, MenuAction action) {
    RequireMainThread();
    m_menuHandlers.Bind(name, action);
}

// Passes this control to the table so the bound action runs on it.
bool DesktopUIControl::_HandleMenuCommand(std::string_view name) {
    RequireMainThread();
    return m_menuHandlers.Handle(*this, name);
}

DesktopUIControl::MenuAction DesktopUIControl::_MenuHandler(std::string_view name) const {
    return m_menuHandlers.Find(name);
}

// True only when the name is one of the six standard commands, a peer exists and the peer reports
// that it ran the command. An unknown name short-circuits, so RunEditingCommand is never reached.
bool DesktopUIControl::_RunNativeMenuCommand(std::string_view name) {
    RequireMainThread();
    auto command = NativeCommandFor(name);
    auto* peer = Peer();
    return command && peer && peer->RunEditingCommand(*command);
}

// Runs once a peer exists; DesktopTextArea's override calls this before sending its own settings.
// The lock edges, tab indexes and menu handlers stay on the framework side and are not sent.
void DesktopUIControl::PushStateToPeer() {
    auto* peer = Peer();
    if (!peer)
        return;
    peer->SetFrame(m_frame);
    peer->SetVisible(m_visible);
    peer->SetEnabled(m_enabled);
    peer->SetTooltip(m_tooltip);
    PushFocusable();
}

// The local Ref holds the control for the whole dispatch. The first lambda builds the event
// context. The second tells the window before raising FocusReceived, so the window has already
// recorded this control when handlers run.
void DesktopUIControl::PeerFocusReceived() {
    Ref<DesktopUIControl> self(this);
    DispatchFromToolkit([&] { return EventContext(ControlEvent::FocusReceived); },
                        [&] {
                            if (auto window = Window())
                                window->_ControlReceivedFocus(*this);
                            _RaiseEvent(ControlEvent::FocusReceived);
                        });
}

void DesktopUIControl::PeerFocusLost() {
    Ref<DesktopUIControl> self(this);
    DispatchFromToolkit([&] { return EventContext(ControlEvent::FocusLost); },
                        [&] { _RaiseEvent(ControlEvent::FocusLost); });
}

// Focusability is resent with every frame change, because moving or resizing the control can take
// it into or out of the content area.
void DesktopUIControl::PushFrame() {
    if (auto* peer = Peer())
        peer->SetFrame(m_frame);
    PushFocusable();
}

// Unlike _TakesTabStop, this value leaves out Visible and Enabled.
void DesktopUIControl::PushFocusable() {
    if (auto* peer = Peer())
        peer->SetFocusable(m_allowTabStop && _MeetsContentArea());
}

// The record is built once and chained to DesktopControl's record; it declares the UI control
// events and attaches kProperties.
ClassRecord& DesktopUIControl::Record() {
    static LazyClassRecord record;
    return record.Get(&DesktopControl::Record, [](ClassRecord& self) {
        self.SetName("DesktopUIControl").DeclareEvents(kUIControlEvents).SetProperties(kProperties);
    });
}

} // namespace framework
