#pragma once

#include "toolkit/Geometry.h"

#include <string_view>

namespace framework::toolkit {

// What a native control reports to the framework, on the main thread. None may raise (see ToolkitClient).
class ControlPeerClient {
public:
    virtual void PeerFocusReceived() = 0;
    virtual void PeerFocusLost() = 0;

protected:
    ~ControlPeerClient() = default;
};

// The standard editing commands a native control can carry out by itself.
enum class EditingCommand { Undo, Cut, Copy, Paste, Delete, SelectAll };

// The native side of a control. Frames are in the window's content coordinates and may lie partly or
// wholly outside the content area. None of its operations can fail.
class ControlPeer {
public:
    virtual ~ControlPeer() = default;

    virtual void SetFrame(Rect frame) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetTooltip(std::string_view tooltip) = 0;
    // Whether the control, or anything inside it, takes the keyboard focus, by a click or by Tab.
    virtual void SetFocusable(bool focusable) = 0;
    virtual void GrabFocus() = 0;
    virtual bool HasFocus() const = 0;
    // Carries out the command natively; false when the control has no such command.
    virtual bool RunEditingCommand(EditingCommand command) = 0;
};

} // namespace framework::toolkit
