#pragma once

#include "desktop/DesktopMenuBar.h"
#include "desktop/InstalledMenuBar.h"
#include "desktop/MenuHandlerTable.h"
#include "run/Run.h"
#include "runtime/ClassRecord.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace framework {

class DesktopWindow;
class FolderItem;

// The application object: version data, the application's menu bar, the running executable, the
// application-level menu handlers and the way menu commands travel. One is registered per run.
class DesktopApplication : public Object, public ToolkitEventTarget, private DesktopMenuBar::Observer {
public:
    ~DesktopApplication() override;

    // --- Virtual operations ---
    // Handles the pending events; with a positive `milliseconds`, goes on handling them until that much
    // time has passed.
    virtual void DoEvents(std::int64_t milliseconds);
    // Raise DocumentCreated, and DocumentOpened with `item`, through the class record's handler table.
    virtual void NewDocument();
    virtual void OpenDocument(Ref<FolderItem> const& item);
    // Shows the menu bar anew.
    virtual void RefreshMenuBar();
    // The kept window at `index`, in the order the windows were made; nil outside.
    virtual Ref<DesktopWindow> Window(std::int64_t index) const;
    virtual Ref<DesktopWindow> WindowAt(std::int64_t index) const;
    virtual std::int64_t WindowCount() const;
    // Binds an application-level menu handler, called on the application; see
    // DesktopUIControl::_AddMenuHandler.
    virtual void _AddMenuHandler(std::string_view name, Routine action);
    virtual void _DependencyList();
    // Handles one round of events; with `mayBlock`, waits for at least one.
    virtual void _DoSingleEvent(bool mayBlock);
    // Checks the display driver model on platforms that have one; nothing to check here.
    virtual void _SanityCheckWDDM();
    virtual void _x_SetVersionData(std::int64_t major, std::int64_t minor, std::int64_t bug,
                                   std::int64_t nonRelease, std::int64_t stage, std::string longVersion,
                                   std::string shortVersion, std::string packageInfo);

    // --- Version data ---
    std::int64_t MajorVersion() const { return m_majorVersion; }
    std::int64_t MinorVersion() const { return m_minorVersion; }
    std::int64_t BugVersion() const { return m_bugVersion; }
    std::int64_t NonReleaseVersion() const { return m_nonReleaseVersion; }
    std::int64_t StageCode() const { return m_stageCode; }
    std::string const& LongVersion() const { return m_longVersion; }
    std::string const& ShortVersion() const { return m_shortVersion; }
    std::string const& PackageInfo() const { return m_packageInfo; }
    std::int64_t RegionCode() const { return m_regionCode; }

    // The application's menu bar, handed to the toolkit when it is set and whenever its tree changes.
    Ref<DesktopMenuBar> MenuBar() const { return m_menuBar.Get(); }
    void SetMenuBar(Ref<DesktopMenuBar> const& menuBar);

    // The file item of the running executable; nil when the run does not know its path.
    Ref<FolderItem> ExecutableFile() const;

    // The one method of the interface "_MacOSDistributedNotifications.iNotify": on the desktop's
    // interface-theme and colour-preference notifications it tells every window that its theme changed.
    void _MacOSNotificationReceived(std::string name, void* object, void* userInfo);
    // That interface's entry, bound to the method above, for the records of this class and of any subclass
    // that declares the interface again.
    static InterfaceEntry NotificationInterface();

    // Raises application event `event` through the class record's handler table and gives the handler's
    // answer; nothing when the event has no handler there.
    Value _RaiseEvent(std::string_view event, std::span<Value const> args = {});

    // --- Shared ---
    static void _SetSupportsHiDPI(bool supported);
    static void _EnableDarkModeSupport();
    // Makes sure the records of the run-time value and exception classes exist.
    static void _RuntimeInitExternalClasses();
    // Binds the plug-in libraries' entry points (the HTML viewer's among them) and readies the web
    // engine; comes before anything that makes a window or control.
    static void _InitPlugins();

    // ToolkitEventTarget: a chosen command goes to the focused control of the frontmost window, then that
    // window, then the application; when none takes it, the quit item (of the application's menu bar or
    // the window's) quits and any other command is the focused control's native one. The focus then goes
    // back to the control that had it.
    void _HandleMenuCommand(std::string_view command) override;
    // Calls the notification method through the class record's interface table, then raises
    // AppearanceChanged.
    void _HandleAppearanceChanged() override;
    // The process was asked to end: it ends as the quit item ends it, through Quit().
    void _HandleTerminationRequest() override;

    static ClassRecord& Record();

protected:
    DesktopApplication() = default;

private:
    void _MenuBarChanged(DesktopMenuBar const& bar) override;
    void PushMenuBar() const;
    bool RunOwnMenuHandler(std::string_view command);
    bool RunsQuitAction(std::string_view command, Ref<DesktopWindow> const& window) const;

    std::int64_t m_majorVersion{0};
    std::int64_t m_minorVersion{0};
    std::int64_t m_bugVersion{0};
    std::int64_t m_nonReleaseVersion{0};
    std::int64_t m_stageCode{0};
    std::string m_longVersion;
    std::string m_shortVersion;
    std::string m_packageInfo;
    std::int64_t m_regionCode{0};
    InstalledMenuBar m_menuBar{*this};
    MenuHandlerTable m_menuHandlers;
};

// The framework's quit action: raises the application's CancelClosing (true: nothing more happens) and
// Closing, closes every window, then ends the event loop.
void Quit();

// The shared colour picker and the system's colour panel.
class DesktopColorPicker {
public:
    // Closes the picker's current instance, if any (this platform makes none), then the toolkit's colour
    // panel, if it has one open.
    static void Close();
};

} // namespace framework
