#pragma once

#include "toolkit/ControlPeer.h"
#include "toolkit/Geometry.h"
#include "toolkit/MenuModel.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace framework::toolkit {

// What a native window reports to the framework. The toolkit calls these on the main thread, from its
// event loop; the framework enters program code from them through the exception helper. None may raise
// (see ToolkitClient). A report may destroy the peer: the toolkit calls it last, or checks that the peer
// lives before it reports again.
class WindowPeerClient {
public:
    // The content area is being resized (while the user drags, and once more when it settles).
    virtual void PeerResizing(Size content) = 0;
    virtual void PeerResized(Size content) = 0;
    virtual void PeerMoved(std::int64_t left, std::int64_t top) = 0;
    virtual void PeerMinimized() = 0;
    virtual void PeerMaximized() = 0;
    virtual void PeerRestored() = 0;
    // The window is no longer full screen, and not minimized either: the window manager, a pager or the user
    // took full screen away.
    virtual void PeerLeftFullScreen() = 0;
    virtual void PeerActivated() = 0;
    virtual void PeerDeactivated() = 0;
    // The user asked to close the window; false keeps it open.
    virtual bool PeerCloseRequested() = 0;
    // A contextual-menu request at a point of the content area.
    virtual void PeerContextMenuRequested(std::int64_t x, std::int64_t y) = 0;

protected:
    ~WindowPeerClient() = default;
};

// The native side of a window. The framework keeps the window's state and tells the peer on creation and
// on each change; the peer never decides anything by itself. Only AddControl can fail; a setting the
// native window cannot carry is kept and has no effect.
class WindowPeer {
public:
    virtual ~WindowPeer() = default;

    virtual void SetTitle(std::string_view title) = 0;
    virtual void SetContentSize(Size size) = 0;
    virtual void SetSizeLimits(Size minimum, Size maximum) = 0;
    virtual void SetResizable(bool resizable) = 0;
    virtual void SetHasCloseButton(bool hasCloseButton) = 0;
    virtual void SetFullScreen(bool fullScreen) = 0;
    // nullopt: no background colour of the window's own.
    virtual void SetBackgroundColor(std::optional<Rgba> color) = 0;
    // nullptr: the window shows no menu bar of its own.
    virtual void SetMenuBar(MenuModel const* menuBar) = 0;
    virtual void CenterOnScreen() = 0;

    // Places the control's native view in the window's content area, taking it out of any window it was in.
    // Raises InvalidArgumentException for a control peer of another toolkit.
    virtual void AddControl(ControlPeer& control) = 0;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Minimize() = 0;
    virtual void Maximize() = 0;
    virtual void Restore() = 0;
    virtual void Redraw() = 0;
    virtual Size ContentSize() const = 0;
};

} // namespace framework::toolkit
