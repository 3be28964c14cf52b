/*
 * Implements the framework's application object: event pumping, document events, window lookup,
 * version data, menu-bar installation, menu-command routing, appearance notifications and the
 * shared start-up routines. Events are raised through RaiseClassEvent on the class record's
 * handler table. A menu command goes to the focused control, then the frontmost window, then the
 * application's own handlers, and then the quit check. The record declares 11 events, 21 operation
 * rows, the members table and the notification interface. Quit raises CancelClosing and Closing,
 * closes the windows and ends the event loop.
 */
#include "desktop/DesktopApplication.h"

#include "desktop/ClassEvents.h"
#include "desktop/DesktopHTMLViewer.h"
#include "desktop/DesktopWindow.h"
#include "desktop/FailPoints.h"
#include "desktop/RecordTables.h"
#include "desktop/WindowList.h"
#include "io/FolderItem.h"
#include "io/TextInputStream.h"
#include "runtime/LazyClassRecord.h"
#include "runtime/MainThread.h"
#include "runtime/RuntimeClasses.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace framework {

namespace {

using A = DesktopApplication;

// The names DeclareEvents registers on the record; _RaiseEvent is called with names from this
// list, such as CancelClosing and Closing.
constexpr std::string_view kEvents[] = {
    "Activated",       "AppearanceChanged", "AppleEventReceived", "CancelClosing",
    "Closing",         "Deactivated",       "DocumentCreated",    "DocumentOpened",
    "MenuBarSelected", "Opening",           "UnhandledException",
};
// Keeps the count fixed, so a name added or removed must update this check too.
static_assert(std::size(kEvents) == 11);

// The virtual operations of the application, in slot order. Tray items, tooltips and pollable objects are
// not offered on this platform, nor iterating the windows: their rows have no routine, and invoking them
// raises UnsupportedOperationException.
constexpr Operation kOperations[] = {
    {"AddTrayItem", "DesktopTrayItem", "Boolean", "DesktopApplication", nullptr},
    {"AddTrayItem", "TrayItem", "Boolean", "DesktopApplication", nullptr},
    {"DoEvents", "Integer", "", "DesktopApplication", CallMember<&A::DoEvents>},
    {"HideTooltip", "", "", "DesktopApplication", nullptr},
    {"NewDocument", "", "", "DesktopApplication", CallMember<&A::NewDocument>},
    {"OpenDocument", "FolderItem", "", "DesktopApplication", CallMember<&A::OpenDocument>},
    {"RefreshMenuBar", "", "", "DesktopApplication", CallMember<&A::RefreshMenuBar>},
    {"RemoveTrayItem", "DesktopTrayItem", "", "DesktopApplication", nullptr},
    {"RemoveTrayItem", "TrayItem", "", "DesktopApplication", nullptr},
    {"ShowTooltip", "String, Integer, Integer, Boolean", "", "DesktopApplication", nullptr},
    {"Window", "Integer", "DesktopWindow", "DesktopApplication", CallMember<&A::Window>},
    {"WindowAt", "Integer", "DesktopWindow", "DesktopApplication", CallMember<&A::WindowAt>},
    {"WindowCount", "", "Integer", "DesktopApplication", CallMember<&A::WindowCount>},
    {"Windows", "", "Iterable", "DesktopApplication", nullptr},
    {"_AddMenuHandler", "String, Ptr", "", "DesktopApplication", CallMember<&A::_AddMenuHandler>},
    {"_AddPollableObject", "_Pollable", "", "DesktopApplication", nullptr},
    {"_DependencyList", "", "", "DesktopApplication", CallMember<&A::_DependencyList>},
    {"_DoSingleEvent", "Boolean", "", "DesktopApplication", CallMember<&A::_DoSingleEvent>},
    {"_RemovePollableObject", "_Pollable", "", "DesktopApplication", nullptr},
    {"_SanityCheckWDDM", "", "", "DesktopApplication", CallMember<&A::_SanityCheckWDDM>},
    {"_x_SetVersionData", "Integer, Integer, Integer, Integer, Integer, String, String, String", "",
     "DesktopApplication", CallMember<&A::_x_SetVersionData>},
};
// The rows are also passed to AddVirtualMembers, so the count pins both tables.
static_assert(std::size(kOperations) == 21);

// NotificationMethod matches interface entries on exactly these two strings.
constexpr std::string_view kNotificationInterface = "_MacOSDistributedNotifications.iNotify";
constexpr std::string_view kNotificationMethod = "_MacOSNotificationReceived";
// The desktop's notifications that mean its appearance changed.
constexpr std::string_view kThemeChanged = "AppleInterfaceThemeChangedNotification";
// Only this and the theme notification above make the windows refresh their theme.
constexpr std::string_view kColorPreferencesChanged = "AppleColorPreferencesChangedNotification";

// The notification method as the object's class, or the nearest base that implements the interface,
// binds it.
Operation const* NotificationMethod(ClassRecord const& record) {
    // Walks from the object's own class up through its bases. The first entry that binds the
    // method with a routine wins, so App's own declaration of the interface is found before
    // DesktopApplication's.
    for (auto const* cls = &record; cls; cls = cls->Base()) {
        for (auto const& entry : cls->Interfaces()) {
            if (entry.name != kNotificationInterface)
                continue;
            // Searches the entry's methods by their name field.
            auto method = std::ranges::find(entry.methods, kNotificationMethod, &Operation::name);
            if (method != entry.methods.end() && method->routine)
                return &*method;
        }
    }
    // With no binding, _HandleAppearanceChanged skips the call but still raises AppearanceChanged.
    return nullptr;
}

// The members outside the operation table, listed after those of the operations.
Member const kMembers[] = {
    {.name = "ExecutableFile", .result = "FolderItem", .routine = CallMember<&A::ExecutableFile>},
    {.name = "_MacOSNotificationReceived",
     .parameters = "String, Ptr, Ptr",
     .routine = CallMember<&A::_MacOSNotificationReceived>},
    {.name = "_HandleMenuCommand", .parameters = "String", .routine = CallMember<&A::_HandleMenuCommand>},
    {.name = "_HandleAppearanceChanged", .routine = CallMember<&A::_HandleAppearanceChanged>},
    {.name = "_HandleTerminationRequest", .routine = CallMember<&A::_HandleTerminationRequest>},
    {.name = "_SetSupportsHiDPI",
     .parameters = "Boolean",
     .routine = CallRoutine<&A::_SetSupportsHiDPI>,
     .kind = MemberKind::Shared},
    {.name = "_EnableDarkModeSupport",
     .routine = CallRoutine<&A::_EnableDarkModeSupport>,
     .kind = MemberKind::Shared},
    {.name = "_RuntimeInitExternalClasses",
     .routine = CallRoutine<&A::_RuntimeInitExternalClasses>,
     .kind = MemberKind::Shared},
    {.name = "_InitPlugins", .routine = CallRoutine<&A::_InitPlugins>, .kind = MemberKind::Shared},
};

} // namespace

DesktopApplication::~DesktopApplication() = default;

// --- Events and windows ---

void DesktopApplication::DoEvents(std::int64_t milliseconds) {
    // One non-blocking round always runs. A zero or negative time sets a deadline that has already
    // passed, so the loop never runs. A value of 5 gives at most about five more rounds, one after
    // each pause of at least 1 ms.
    RequireMainThread();
    auto& toolkit = CurrentToolkit();
    toolkit.ProcessEvents(false);
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        toolkit.ProcessEvents(false);
    }
}

// The caller chooses whether to wait for an event, unlike DoEvents, which never waits.
void DesktopApplication::_DoSingleEvent(bool mayBlock) {
    RequireMainThread();
    CurrentToolkit().ProcessEvents(mayBlock);
}

void DesktopApplication::NewDocument() {
    _RaiseEvent("DocumentCreated");
}

void DesktopApplication::OpenDocument(Ref<FolderItem> const& item) {
    // The item is wrapped as an Object reference in a one-element argument list for the handler.
    Value const args[] = {Ref<Object>(item)};
    _RaiseEvent("DocumentOpened", args);
}

Value DesktopApplication::_RaiseEvent(std::string_view event, std::span<Value const> args) {
    return RaiseClassEvent(*this, event, args);
}

Ref<DesktopWindow> DesktopApplication::Window(std::int64_t index) const {
    RequireMainThread();
    auto const& windows = WindowList::All();
    // With 2 windows, index 2 or -1 gives nil rather than reading outside the list.
    if (index < 0 || index >= static_cast<std::int64_t>(windows.size()))
        return {};
    return windows[static_cast<std::size_t>(index)];
}

Ref<DesktopWindow> DesktopApplication::WindowAt(std::int64_t index) const {
    // Gives the same result as Window for every index.
    return Window(index);
}

std::int64_t DesktopApplication::WindowCount() const {
    RequireMainThread();
    return static_cast<std::int64_t>(WindowList::All().size());
}

// The application's dependencies are all linked into the framework; there is nothing to declare.
void DesktopApplication::_DependencyList() {}

// There is no display driver model to check on this platform.
void DesktopApplication::_SanityCheckWDDM() {}

void DesktopApplication::_x_SetVersionData(std::int64_t major, std::int64_t minor, std::int64_t bug,
                                           std::int64_t nonRelease, std::int64_t stage,
                                           std::string longVersion, std::string shortVersion,
                                           std::string packageInfo) {
    // The fail point is passed before any field is assigned.
    fail::SetVersionData.Pass();
    m_majorVersion = major;
    m_minorVersion = minor;
    m_bugVersion = bug;
    m_nonReleaseVersion = nonRelease;
    m_stageCode = stage;
    // The strings are taken by value and moved in, so the callers' copies are not copied again.
    m_longVersion = std::move(longVersion);
    m_shortVersion = std::move(shortVersion);
    m_packageInfo = std::move(packageInfo);
}

Ref<FolderItem> DesktopApplication::ExecutableFile() const {
    auto const& path = _RuntimeExecutablePath();
    // An unknown path gives nil rather than a file item for empty text.
    if (path.empty())
        return {};
    return make<FolderItem>(path);
}

// --- Menus ---

void DesktopApplication::SetMenuBar(Ref<DesktopMenuBar> const& menuBar) {
    RequireMainThread();
    // The fail point comes before the bar is stored; the bar is pushed to the toolkit right after
    // it is stored.
    fail::ApplicationSetMenuBar.Pass();
    m_menuBar.Set(menuBar);
    PushMenuBar();
}

void DesktopApplication::RefreshMenuBar() {
    RequireMainThread();
    PushMenuBar();
}

void DesktopApplication::_MenuBarChanged(DesktopMenuBar const& bar) {
    // Only a change to the installed bar is pushed; a window's bar changing does not touch the
    // application's.
    if (m_menuBar.Is(bar))
        PushMenuBar();
}

void DesktopApplication::PushMenuBar() const {
    auto const model = m_menuBar.Snapshot();
    // With no bar installed, the toolkit is given null.
    CurrentToolkit().SetApplicationMenuBar(model ? &*model : nullptr);
}

void DesktopApplication::_AddMenuHandler(std::string_view name, Routine action) {
    RequireMainThread();
    m_menuHandlers.Bind(name, action);
}

void DesktopApplication::_HandleMenuCommand(std::string_view command) {
    RequireMainThread();
    // Holds the application during routing, since handlers run here may drop other references to
    // it.
    Ref<DesktopApplication> self(this);
    Ref<DesktopWindow> window = WindowList::Frontmost();
    Ref<DesktopUIControl> focused = window ? window->_FocusedControl() : nullptr;
    // Short-circuits, so the first of control, window and application handlers that takes the
    // command stops the chain.
    bool const handled = (focused && focused->_HandleMenuCommand(command)) ||
                         (window && window->_HandleMenuCommand(command)) || RunOwnMenuHandler(command);
    if (!handled) {
        // The quit check runs only for a command nobody took; quitting returns before the focus is
        // given back.
        if (RunsQuitAction(command, window)) {
            Quit();
            return;
        }
        if (focused)
            focused->_RunNativeMenuCommand(command);
    }
    // Choosing from a menu may have taken the focus away; it goes back to the control that had it.
    if (focused && focused->Window() && !focused->HasFocus())
        focused->SetFocus();
}

bool DesktopApplication::RunOwnMenuHandler(std::string_view command) {
    return m_menuHandlers.Handle(*this, command);
}

bool DesktopApplication::RunsQuitAction(std::string_view command, Ref<DesktopWindow> const& window) const {
    auto const quitsIn = [&](Ref<DesktopMenuBar> const& bar) {
        if (!bar)
            return false;
        // The bar looks up the item for the command, and only an item marked as quitting counts.
        Ref<DesktopMenuItem> item = bar->_Lookup(command);
        return item && item->_Quits();
    };
    // The application's bar is checked before the window's.
    return quitsIn(m_menuBar.Get()) || (window && quitsIn(window->MenuBar()));
}

void DesktopApplication::_HandleTerminationRequest() {
    RequireMainThread();
    Quit();
}

// --- Appearance ---

void DesktopApplication::_MacOSNotificationReceived(std::string name, void*, void*) {
    RequireMainThread();
    // Every other notification name is ignored.
    if (name != kThemeChanged && name != kColorPreferencesChanged)
        return;
    // The list is copied, so windows changing it during _ThemeChanged do not disturb the loop.
    auto const windows = WindowList::All();
    for (auto const& window : windows)
        window->_ThemeChanged();
}

void DesktopApplication::_HandleAppearanceChanged() {
    RequireMainThread();
    Ref<DesktopApplication> self(this);
    // The call goes through the record so that a subclass's binding is used. The arguments carry
    // the theme notification's name, so the method's name filter lets them through.
    if (auto const* method = NotificationMethod(GetClass())) {
        Value const args[] = {std::string(kThemeChanged), static_cast<void*>(nullptr),
                              static_cast<void*>(nullptr)};
        method->routine(this, std::span<Value const>(args));
    }
    _RaiseEvent("AppearanceChanged");
}

// --- Shared ---

void DesktopApplication::_SetSupportsHiDPI(bool supported) {
    RequireMainThread();
    CurrentToolkit().EnableHiDPI(supported);
}

void DesktopApplication::_EnableDarkModeSupport() {
    RequireMainThread();
    CurrentToolkit().EnableDarkMode(true);
}

void DesktopApplication::_RuntimeInitExternalClasses() {
    // The run-time class initialisers run first, then the two I/O class records are ensured.
    for (auto const& entry : RuntimeClassInitialisers())
        entry.run();
    FolderItem::Record();
    TextInputStream::Record();
}

void DesktopApplication::_InitPlugins() {
    RequireMainThread();
    fail::InitPlugins.Pass();
    // The viewer records exist before the web engine is readied.
    DesktopHTMLViewerBase::Record();
    DesktopHTMLViewer::Record();
    CurrentToolkit().PrepareWebEngine();
}

InterfaceEntry DesktopApplication::NotificationInterface() {
    return {kNotificationInterface,
            {{kNotificationMethod, "String, Ptr, Ptr", "", "DesktopApplication",
              CallMember<&A::_MacOSNotificationReceived>}}};
}

ClassRecord& DesktopApplication::Record() {
    static LazyClassRecord record;
    return record.Get(&Object::Record, [](ClassRecord& self) {
        self.SetName("DesktopApplication").DeclareEvents(kEvents).AddOperations(kOperations);
        AddVirtualMembers(self, kOperations);
        self.AddMembers(kMembers);
        self.AddInterface(NotificationInterface());
    });
}

// --- Quitting and the colour panel ---

void Quit() {
    RequireMainThread();
    // If the registered object is not a DesktopApplication, the pointer is null. The events are
    // then skipped, but the windows still close and the loop still ends.
    Ref<DesktopApplication> application(dynamic_cast<DesktopApplication*>(_GetAppObject().get()));
    if (application && AnsweredTrue(application->_RaiseEvent("CancelClosing")))
        return;
    if (application)
        application->_RaiseEvent("Closing");
    // A copy, since closing a window may change the list.
    auto const windows = WindowList::All();
    for (auto const& window : windows)
        window->Close();
    _RuntimeQuit();
}

void DesktopColorPicker::Close() {
    RequireMainThread();
    fail::ColorPanelClose.Pass();
    // The toolkit's colour panel is closed after the fail point is passed.
    CurrentToolkit().CloseColorPanel();
}

} // namespace framework
