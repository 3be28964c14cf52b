#pragma once

#include "desktop/DesktopControl.h"
#include "desktop/MenuHandlerTable.h"
#include "toolkit/ControlPeer.h"

#include <map>
#include <string>

namespace framework {

// A control with a place in the window: position and size in the window's content coordinates, the edges
// it is locked to, tab order, focus and menu handlers. The native peer is made by the concrete class's
// Constructor; until then every setting is kept and handed over when the peer exists.
class DesktopUIControl : public DesktopControl, protected toolkit::ControlPeerClient {
public:
    std::int64_t Left() const { return m_frame.left; }
    void SetLeft(std::int64_t left);
    std::int64_t Top() const { return m_frame.top; }
    void SetTop(std::int64_t top);
    std::int64_t Width() const { return m_frame.width; }
    void SetWidth(std::int64_t width);
    std::int64_t Height() const { return m_frame.height; }
    void SetHeight(std::int64_t height);

    bool LockLeft() const { return m_lockLeft; }
    void SetLockLeft(bool lock) { m_lockLeft = lock; }
    bool LockTop() const { return m_lockTop; }
    void SetLockTop(bool lock) { m_lockTop = lock; }
    bool LockRight() const { return m_lockRight; }
    void SetLockRight(bool lock) { m_lockRight = lock; }
    bool LockBottom() const { return m_lockBottom; }
    void SetLockBottom(bool lock) { m_lockBottom = lock; }

    std::int64_t TabIndex() const { return m_tabIndex; }
    void SetTabIndex(std::int64_t tabIndex) { m_tabIndex = tabIndex; }
    std::int64_t TabPanelIndex() const { return m_tabPanelIndex; }
    void SetTabPanelIndex(std::int64_t tabPanelIndex) { m_tabPanelIndex = tabPanelIndex; }
    bool AllowTabStop() const { return m_allowTabStop; }
    void SetAllowTabStop(bool allow);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    std::string const& Tooltip() const { return m_tooltip; }
    void SetTooltip(std::string_view tooltip);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent) { m_transparent = transparent; }
    bool AllowAutoDeactivate() const { return m_allowAutoDeactivate; }
    void SetAllowAutoDeactivate(bool allow) { m_allowAutoDeactivate = allow; }
    std::string const& InitialParent() const { return m_initialParent; }
    void SetInitialParent(std::string_view parent) { m_initialParent = parent; }

    // Gives the control the keyboard focus, and makes it the control its window gives the focus back to. A
    // control that lies wholly outside its window's content area takes no focus: keys typed into a place
    // nobody can see would be lost to the rest of the window.
    void SetFocus();
    bool HasFocus() const;
    // Whether the control takes part in the window's tab order now: AllowTabStop, Visible and Enabled, and
    // some of it within the window's content area.
    bool _TakesTabStop() const;
    // Whether some of the control's frame lies within its window's content area (a control of no size: its
    // top left corner); true while it has no window, whose size is not known yet.
    bool _MeetsContentArea() const;

    // Follows a change of the window's content size by the edges the control is locked to: locked left and
    // right, its width follows the change; locked right only, it moves with the right edge; otherwise it
    // stays. Likewise vertically, with top and bottom.
    void _ParentResized(toolkit::Size from, toolkit::Size to);
    void _AttachToWindow(DesktopWindow& window) override;

    // Binds menu item `name` to `action`, called on this control; it answers whether it handled the
    // command. A second binding of the same name replaces the first; a nil action removes the binding.
    using MenuAction = Routine;
    void _AddMenuHandler(std::string_view name, MenuAction action);
    // The bound action of `name`, called on this control: false when none is bound or it answered false;
    // an action that gives no answer took the command.
    bool _HandleMenuCommand(std::string_view name);
    // The action bound to `name`; nil when none is.
    MenuAction _MenuHandler(std::string_view name) const;
    // What the native control does for a standard menu command (EditUndo, EditCut, EditCopy, EditPaste,
    // EditClear, EditSelectAll) when no handler took it; false when it has nothing for the command.
    virtual bool _RunNativeMenuCommand(std::string_view name);

    static ClassRecord& Record();

protected:
    DesktopUIControl() = default;

    // The native peer once made; the concrete class owns it.
    virtual toolkit::ControlPeer* Peer() const = 0;
    // Hands every kept setting to a newly made peer.
    virtual void PushStateToPeer();

    void PeerFocusReceived() override;
    void PeerFocusLost() override;

private:
    // The window places the control's peer in its native window.
    friend class DesktopWindow;

    void PushFrame();
    // The native control takes focus while AllowTabStop holds and the control meets the content area.
    void PushFocusable();

    toolkit::Rect m_frame;
    bool m_lockLeft{false};
    bool m_lockTop{false};
    bool m_lockRight{false};
    bool m_lockBottom{false};
    std::int64_t m_tabIndex{0};
    std::int64_t m_tabPanelIndex{0};
    bool m_allowTabStop{true};
    bool m_enabled{true};
    std::string m_tooltip;
    bool m_visible{true};
    bool m_transparent{false};
    bool m_allowAutoDeactivate{true};
    std::string m_initialParent;
    MenuHandlerTable m_menuHandlers;
};

} // namespace framework
