#pragma once

#include "desktop/DesktopMenuBar.h"
#include "runtime/ClassRecord.h"
#include "toolkit/WindowPeer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

class ColorGroup;
class DesktopControl;
class DesktopUIControl;

// A window. Made by its class's __New and built by Constructor, which keeps it as the single instance of
// its class name, makes the native window hidden, raises Layout and CreateControls, the controls' Opening
// in the order they were added, then the window's Opening, and shows it. Events reach a subclass through
// the handler table of its class record. Every operation belongs to the main thread.
class DesktopWindow : public Object, private toolkit::WindowPeerClient, private DesktopMenuBar::Observer {
public:
    enum class Types : std::int64_t {
        Document = 2, // the ordinary document window, the only kind this platform makes
    };
    enum class Locations : std::int64_t {
        Default = 0,
        ParentWindow = 1,
        MainScreen = 2, // centred on the main screen
    };

    ~DesktopWindow() override;

    // --- Virtual operations ---
    virtual void AddControl(Ref<DesktopUIControl> const& control);
    virtual void Close();
    virtual void Constructor();
    // The control at `index` in the order the controls were added; nil past the end.
    virtual Ref<DesktopControl> Control(std::int64_t index) const;
    virtual Ref<DesktopControl> ControlAt(std::int64_t index) const;
    virtual void FocusNext();
    virtual void FocusPrevious();
    virtual void Hide();
    virtual void Maximize();
    virtual void Minimize();
    virtual void Refresh(bool immediately);
    virtual void Refresh(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height,
                         bool immediately);
    virtual void Restore();
    virtual void SetFocus();
    virtual void Show(Ref<DesktopWindow> const& parent);
    // Holds `control` under `name` from now on.
    virtual void _AddControl(std::string_view name, Ref<DesktopControl> const& control);
    virtual void _AddMenuHandler(std::string_view name, Routine action);
    // The control held under `name`; nil when there is none.
    virtual Ref<DesktopControl> _ControlByName(std::string_view name) const;
    virtual Ref<DesktopControl> _ControlByNameIndex(std::string_view name, std::int64_t index) const;
    virtual void _DependencyList();
    virtual void _Move(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height);

    // --- Properties ---
    std::string const& Title() const { return m_title; }
    void SetTitle(std::string_view title);
    std::int64_t Left() const { return m_left; }
    std::int64_t Top() const { return m_top; }
    // The size of the content area.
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
    Locations DefaultLocation() const { return m_defaultLocation; }
    void SetDefaultLocation(Locations location);
    bool HasCloseButton() const { return m_hasCloseButton; }
    void SetHasCloseButton(bool has);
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
    bool HasBackgroundColor() const { return m_hasBackgroundColor; }
    void SetHasBackgroundColor(bool has);
    Ref<ColorGroup> BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(Ref<ColorGroup> const& color);
    // The window's own menu bar; nil: none.
    Ref<DesktopMenuBar> MenuBar() const;
    void SetMenuBar(Ref<DesktopMenuBar> const& menuBar);

    bool IsClosed() const { return m_closed; }
    std::int64_t ControlCount() const { return static_cast<std::int64_t>(m_controls.size()); }
    // The control that has the keyboard focus; nil when none has.
    Ref<DesktopUIControl> _FocusedControl() const;
    // The window's bound action for menu item `name`; false when none is bound or it did not handle it.
    bool _HandleMenuCommand(std::string_view name);
    // Raises window event `event` through the class record's handler table; nothing when unbound.
    Value _RaiseEvent(std::string_view event, std::span<Value const> args = {});
    // Tells the window that the desktop's appearance (light or dark) changed.
    void _ThemeChanged();
    void _ControlFocusChanged(DesktopUIControl& control, bool focused);

    // The window the framework keeps as the single instance of `className`, or nil. Makes sure the
    // record of DesktopWindow exists first.
    static Ref<DesktopWindow> _GetImplicitDesktopWindow(std::string_view className);

    static ClassRecord& Record();

protected:
    DesktopWindow();

private:
    Ref<DesktopControl> _GetControl(std::string_view name) const;
    std::vector<Ref<DesktopControl>> _GetControlArray(std::string_view name) const;

    void Build();
    void TearDownNativeSide();
    void FocusFirstControl();
    void ApplyContentSize(toolkit::Size size);
    void PushSizeLimits();
    void PushBackgroundColor();
    void PushMenuBar();
    std::vector<DesktopUIControl*> TabOrder() const;
    std::string EventContext(std::string_view event) const;

    // WindowPeerClient
    void PeerResizing(toolkit::Size content) override;
    void PeerResized(toolkit::Size content) override;
    void PeerMoved(std::int64_t left, std::int64_t top) override;
    void PeerMinimized() override;
    void PeerMaximized() override;
    void PeerRestored() override;
    void PeerActivated() override;
    void PeerDeactivated() override;
    bool PeerCloseRequested() override;
    void PeerContextMenuRequested(std::int64_t x, std::int64_t y) override;

    // DesktopMenuBar::Observer
    void _MenuBarChanged(DesktopMenuBar const& bar) override;

    std::unique_ptr<toolkit::WindowPeer> m_peer;
    std::vector<std::pair<std::string, Ref<DesktopControl>>> m_controls;
    std::map<std::string, Routine, std::less<>> m_menuHandlers;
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
    Ref<DesktopMenuBar> m_menuBar;
    bool m_building{false};
    bool m_closed{false};
};

} // namespace framework
