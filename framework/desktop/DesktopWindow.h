#pragma once

#include "desktop/ColorGroup.h"
#include "desktop/DesktopMenuBar.h"
#include "desktop/InstalledMenuBar.h"
#include "desktop/MenuHandlerTable.h"
#include "runtime/ClassRecord.h"
#include "toolkit/WindowPeer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

class DesktopControl;
class DesktopUIControl;

// A window. Made by its class's __New and built by Constructor, which keeps it as the single instance of
// its class name from its start, makes the native window hidden, raises Layout and CreateControls, the
// controls' Opening in the order they were added, then the window's Opening, focuses the first control in
// tab order and shows it (if Visible). Layout is never raised again. Events reach a subclass through the
// handler table of its class record; native events enter program code through the toolkit dispatch, whose
// report names the event and the window's class. The window keeps its settings and hands them to the
// native window on creation and on each change. Every operation belongs to the main thread and raises
// ThreadAccessingUIException on any other.
class DesktopWindow : public Object, private toolkit::WindowPeerClient, private DesktopMenuBar::Observer {
public:
    enum class Types : std::int64_t {
        Document = 2, // the ordinary document window, the only kind this platform makes
    };
    enum class Locations : std::int64_t {
        Default = 0,      // where the toolkit places a new window
        ParentWindow = 1, // over the parent window; a window here has none, so as Default
        MainScreen = 2,   // centred on the main screen
    };

    ~DesktopWindow() override;

    // --- Virtual operations ---
    // Adds `control` under its own Name.
    virtual void AddControl(Ref<DesktopUIControl> const& control);
    // Raises Closing (the window's, then each control's), stops keeping the window, destroys the native
    // side of its controls and its own, and marks it closed. Closing the last window while the event loop
    // runs ends the application. A second Close does nothing.
    virtual void Close();
    // Builds the window, as the class comment says. When anything raises on the way, the window is no
    // longer kept, its native side (its controls' included) is destroyed, and the exception passes on. A
    // built or closed window is not built again.
    virtual void Constructor();
    // The control at `index` in the order the controls were added; nil outside.
    virtual Ref<DesktopControl> Control(std::int64_t index) const;
    virtual Ref<DesktopControl> ControlAt(std::int64_t index) const;
    // Move the focus along the tab order (TabIndex, then the order of adding) of the controls that take
    // tab stops now, wrapping around.
    virtual void FocusNext();
    virtual void FocusPrevious();
    virtual void Hide();
    virtual void Maximize();
    virtual void Minimize();
    virtual void Refresh(bool immediately);
    virtual void Refresh(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height,
                         bool immediately);
    virtual void Restore();
    // Brings the window to the front.
    virtual void SetFocus();
    // Makes the window visible; there are no sheets on this platform, so `parent` changes nothing.
    virtual void Show(Ref<DesktopWindow> const& parent = {});
    // Holds `control` under `name` (which becomes its Name) from now on, after readying its native side.
    // A control can be held by one window only.
    virtual void _AddControl(std::string_view name, Ref<DesktopControl> const& control);
    // Binds a window-level menu handler, called on the window; see DesktopUIControl::_AddMenuHandler.
    virtual void _AddMenuHandler(std::string_view name, Routine action);
    // The first control held under `name`; nil when there is none.
    virtual Ref<DesktopControl> _ControlByName(std::string_view name) const;
    // The control held under `name` whose Index is `index`; nil when there is none.
    virtual Ref<DesktopControl> _ControlByNameIndex(std::string_view name, std::int64_t index) const;
    virtual void _DependencyList();
    // Sets Left, Top and the content size at once. The toolkit places windows itself, so the position is
    // only kept.
    virtual void _Move(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height);

    // --- Properties ---
    // A size or limit below zero, or a Type or DefaultLocation code outside its enumeration, raises
    // InvalidArgumentException.
    std::string const& Title() const { return m_title; }
    void SetTitle(std::string_view title);
    std::int64_t Left() const { return m_left; }
    std::int64_t Top() const { return m_top; }
    // The size of the content area. A change, from here or from the native window, moves and stretches
    // the controls by the edges they are locked to.
    std::int64_t Width() const { return m_size.width; }
    void SetWidth(std::int64_t width);
    std::int64_t Height() const { return m_size.height; }
    void SetHeight(std::int64_t height);
    std::int64_t MinimumWidth() const { return m_minimum.width; }
    void SetMinimumWidth(std::int64_t width);
    std::int64_t MinimumHeight() const { return m_minimum.height; }
    void SetMinimumHeight(std::int64_t height);
    std::int64_t MaximumWidth() const { return m_maximum.width; }
    void SetMaximumWidth(std::int64_t width);
    std::int64_t MaximumHeight() const { return m_maximum.height; }
    void SetMaximumHeight(std::int64_t height);
    Types Type() const { return m_type; }
    void SetType(Types type);
    // Where the window first appears; it takes effect when the window is first shown.
    Locations DefaultLocation() const { return m_defaultLocation; }
    void SetDefaultLocation(Locations location);
    bool HasCloseButton() const { return m_hasCloseButton; }
    void SetHasCloseButton(bool has);
    // The toolkit decides on these buttons by itself; the settings are kept.
    bool HasMaximizeButton() const { return m_hasMaximizeButton; }
    void SetHasMaximizeButton(bool has);
    bool HasMinimizeButton() const { return m_hasMinimizeButton; }
    void SetHasMinimizeButton(bool has);
    bool HasFullScreenButton() const { return m_hasFullScreenButton; }
    void SetHasFullScreenButton(bool has);
    // The framework's spelling.
    bool Resizeable() const { return m_resizeable; }
    void SetResizeable(bool resizeable);
    bool FullScreen() const { return m_fullScreen; }
    void SetFullScreen(bool fullScreen);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    // The background colour is painted only while HasBackgroundColor is true.
    bool HasBackgroundColor() const { return m_hasBackgroundColor; }
    void SetHasBackgroundColor(bool has);
    Ref<ColorGroup> BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(Ref<ColorGroup> const& color);
    // The window's own menu bar, shown in the window while it is set; nil: none. The application's menu
    // bar is another matter and stays as it is. The window shows each change of the bar's tree.
    Ref<DesktopMenuBar> MenuBar() const;
    void SetMenuBar(Ref<DesktopMenuBar> const& menuBar);

    bool IsClosed() const { return m_closed; }
    std::int64_t ControlCount() const { return static_cast<std::int64_t>(m_controls.size()); }
    // The control that has the keyboard focus in this window, or had it last while the focus went
    // elsewhere (a menu, another window); nil when none has had it or it can no longer take it.
    Ref<DesktopUIControl> _FocusedControl() const;
    // The window's bound action for menu item `name`: false when none is bound or it answered false.
    bool _HandleMenuCommand(std::string_view name);
    // Raises window event `event` through the class record's handler table and gives the handler's
    // answer; nothing when the event has no handler there.
    Value _RaiseEvent(std::string_view event, std::span<Value const> args = {});
    // Tells the window that the desktop's appearance (light or dark) changed: it is drawn anew.
    void _ThemeChanged();
    // Called by a control of the window that received the focus.
    void _ControlReceivedFocus(DesktopUIControl& control);

    // The window the framework keeps as the single instance of `className` (its record's Name), or nil.
    // Makes sure the record of DesktopWindow exists first.
    static Ref<DesktopWindow> _GetImplicitDesktopWindow(std::string_view className);
    // Closes every window still kept, when the run ends, so that no native window outlives it. A window
    // whose Close raises is taken down all the same; the first exception passes on afterwards.
    static void _CloseRemainingWindows();

    static ClassRecord& Record();

protected:
    DesktopWindow();

private:
    Ref<DesktopControl> _GetControl(std::string_view name) const;
    std::vector<Ref<DesktopControl>> _GetControlArray(std::string_view name) const;

    void Build();
    // Stops keeping the window and destroys its native side and its controls'.
    void Discard();
    void TearDownNativeSide();
    void AttachNativeControl(DesktopControl& control);
    void PushStateToPeer();
    void PushSizeLimits();
    void PushBackgroundColor();
    void PushMenuBar();
    void ShowNative();
    void Resize(toolkit::Size size);
    void ApplyContentSize(toolkit::Size size);
    void MoveFocus(int step);
    void FocusFirstControl();
    std::vector<DesktopUIControl*> TabOrder() const;
    std::string EventContext(std::string_view event) const;
    // Raises `event` from a native event: through the toolkit dispatch, holding the window for the call.
    void RaiseFromToolkit(std::string_view event);
    // Asks the native window for full screen again while FullScreen holds.
    void KeepFullScreen();

    // WindowPeerClient
    void PeerResizing(toolkit::Size content) override;
    void PeerResized(toolkit::Size content) override;
    void PeerMoved(std::int64_t left, std::int64_t top) override;
    void PeerMinimized() override;
    void PeerMaximized() override;
    void PeerRestored() override;
    // A window the program keeps full screen goes back to full screen.
    void PeerLeftFullScreen() override;
    void PeerActivated() override;
    void PeerDeactivated() override;
    // Raises CancelClosing; unless it answers true, closes the window. Answers whether it closed.
    bool PeerCloseRequested() override;
    // Raises ConstructContextualMenu with a new menu item and the point. The toolkit boundary of this
    // platform has no pop-up menus, so what the handler adds is not shown.
    void PeerContextMenuRequested(std::int64_t x, std::int64_t y) override;

    // DesktopMenuBar::Observer
    void _MenuBarChanged(DesktopMenuBar const& bar) override;

    std::unique_ptr<toolkit::WindowPeer> m_peer;
    // In the order they were added; each is held under its Name.
    std::vector<Ref<DesktopControl>> m_controls;
    MenuHandlerTable m_menuHandlers;
    WeakRef<DesktopUIControl> m_focusedControl;
    std::string m_title;
    std::int64_t m_left{0};
    std::int64_t m_top{0};
    toolkit::Size m_size{300, 300};
    toolkit::Size m_minimum{64, 64};
    toolkit::Size m_maximum{32000, 32000};
    Types m_type{Types::Document};
    Locations m_defaultLocation{Locations::MainScreen};
    bool m_hasCloseButton{true};
    bool m_hasMaximizeButton{true};
    bool m_hasMinimizeButton{true};
    bool m_hasFullScreenButton{false};
    bool m_resizeable{true};
    bool m_fullScreen{false};
    bool m_visible{true};
    bool m_hasBackgroundColor{false};
    Ref<ColorGroup> m_backgroundColor;
    InstalledMenuBar m_menuBar{*this};
    bool m_building{false};
    bool m_shownOnce{false};
    bool m_closing{false};
    bool m_closed{false};
};

} // namespace framework
