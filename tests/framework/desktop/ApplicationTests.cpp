/*
 * Tests the desktop application layer against the recording toolkit. They check how a menu command
 * is routed: to the last activated window, then from the focused control to the window, the
 * application and finally the native editing command. They also check how the quit item and a
 * termination request close every window and end the run, and how the menu bar, version data,
 * shared switches and appearance changes reach the toolkit. ApplicationTest gives each test a
 * registered app with the standard bar and a window whose HTML viewer has the focus, and it clears
 * the log before the test starts. Fail points check that a failed call leaves the earlier state in
 * place.
 */
#include "DesktopTestSupport.h"
#include "desktop/FailPoints.h"
#include "io/TextInputStream.h"

#include <gtest/gtest.h>

namespace desktop_tests {
namespace {

// The control check comes first; any object that is neither a control nor a window is logged as
// the application.
std::string Asked(Object* self) {
    if (dynamic_cast<DesktopControl*>(self))
        return "control";
    return dynamic_cast<DesktopWindow*>(self) ? "window" : "application";
}

// Menu actions that log who was asked and answer true, false or nothing.
template <bool Answer>
Value Answering(Object* self, std::span<Value const>) {
    LogEvent("menu " + Asked(self));
    return Answer;
}

Value AnsweringNothing(Object* self, std::span<Value const>) {
    LogEvent("menu " + Asked(self));
    // An empty Value is an answer of nothing, and the routing still treats the command as taken:
    // the fourth routing case stops at the window.
    return {};
}

// The default argument is evaluated on each call, so each entry is a fresh DesktopMenuItem unless
// a subclass is passed in.
Ref<DesktopMenuItem> Entry(std::string_view name, Ref<DesktopMenuItem> entry = make<DesktopMenuItem>()) {
    entry->SetName(name);
    return entry;
}

// File ▸ Quit (the quit item) and Edit ▸ Copy.
Ref<DesktopMenuBar> StandardBar() {
    auto bar = make<DesktopMenuBar>();
    auto file = Entry("FileMenu");
    // Being a DesktopQuitMenuItem is what sets quits on this entry's model, as the menu bar test
    // checks.
    file->AddMenu(Entry("FileQuit", make<DesktopQuitMenuItem>()));
    auto edit = Entry("EditMenu");
    edit->AddMenu(Entry("EditCopy"));
    bar->AddMenu(file);
    bar->AddMenu(edit);
    return bar;
}

// A registered application with the standard bar, and a window whose viewer has the focus.
class ApplicationTest : public DesktopRun {
protected:
    void SetUp() override {
        DesktopRun::SetUp();
        app = RegisterApp();
        app->SetMenuBar(StandardBar());
        window = NewWindow();
        // The viewer is added before the text area, which gets tab index 1; after Constructor the
        // viewer is the focused control, as the focus test asserts.
        window->hooks["CreateControls"] = [](TestWindow& self, auto) {
            self.AddControl(NewControl<DesktopHTMLViewer>("Viewer"));
            auto area = NewControl<DesktopTextArea>("Area");
            area->SetTabIndex(1);
            self.AddControl(area);
            return Value();
        };
        window->Constructor();
        viewer = ClassCast<DesktopHTMLViewer>(window->_ControlByName("Viewer"));
        // Clearing the log drops the entries that constructing the window made, so each test sees
        // only its own.
        Toolkit().ClearLog();
    }

    // The viewer's native side is the first recorded web view, because this window is made before
    // any other; at() throws if there is none.
    RecordingWebView& NativeViewer() { return *Toolkit().WebViews().at(0); }

    Ref<TestApp> app;
    Ref<TestWindow> window;
    Ref<DesktopHTMLViewer> viewer;
};

// Routines are plain functions, so the window that was asked is passed out through this global,
// which is reset before each command.
Object const* g_windowAsked = nullptr;

Value NotingTheWindow(Object* self, std::span<Value const>) {
    g_windowAsked = self;
    return true;
}

// A menu command goes to the frontmost window, which is the one the window manager activated last, whichever
// was made first.
TEST_F(ApplicationTest, AMenuCommandGoesToTheWindowActivatedLast) {
    auto second = NewWindow();
    second->Constructor();
    window->_AddMenuHandler("EditCopy", NotingTheWindow);
    second->_AddMenuHandler("EditCopy", NotingTheWindow);
    ASSERT_EQ(Toolkit().Windows().size(), 2u);
    struct Step {
        std::size_t activated;
        Object const* expected;
    };
    // The window made second is activated, then the first, then the second again, which shows that
    // the order of activation, not of creation, picks the target.
    Step const steps[] = {{1, second.get()}, {0, window.get()}, {1, second.get()}};
    for (auto const& step : steps) {
        Toolkit().Windows().at(step.activated)->RaiseActivated();
        g_windowAsked = nullptr;
        Toolkit().ChooseMenuCommand("EditCopy");
        EXPECT_EQ(g_windowAsked, step.expected) << "after activating window " << step.activated + 1;
    }
}

TEST_F(ApplicationTest, AMenuCommandGoesToTheFocusedControlThenTheWindowThenTheApplicationThenNatively) {
    struct Case {
        char const* what;
        Routine control, window, application;
        std::vector<std::string> asked;
        bool native;
    };
    Case const cases[] = {
        {"the focused control takes it",
         Answering<true>,
         Answering<true>,
         Answering<true>,
         {"menu control"},
         false},
        {"the window takes what the control declines",
         Answering<false>,
         Answering<true>,
         Answering<true>,
         {"menu control", "menu window"},
         false},
        {"the application takes what both decline",
         Answering<false>,
         Answering<false>,
         Answering<true>,
         {"menu control", "menu window", "menu application"},
         false},
        {"a handler that gives no answer takes it",
         nullptr,
         AnsweringNothing,
         nullptr,
         {"menu window"},
         false},
        {"declined everywhere, the control's native command runs",
         Answering<false>,
         Answering<false>,
         Answering<false>,
         {"menu control", "menu window", "menu application"},
         true},
        {"with no handler anywhere, the control's native command runs", nullptr, nullptr, nullptr, {}, true},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case replaces all three handlers, and a nullptr leaves no handler, so one case does
        // not carry into the next.
        viewer->_AddMenuHandler("EditCopy", c.control);
        window->_AddMenuHandler("EditCopy", c.window);
        app->_AddMenuHandler("EditCopy", c.application);
        Toolkit().ClearLog();
        // The native commands are cleared so that each case checks only the command it caused.
        NativeViewer().editingCommands.clear();

        Toolkit().ChooseMenuCommand("EditCopy");
        EXPECT_EQ(Events(), c.asked);
        EXPECT_EQ(NativeViewer().editingCommands, c.native ? std::vector<EditingCommand>{EditingCommand::Copy}
                                                           : std::vector<EditingCommand>{});
    }
    EXPECT_EQ(_RuntimeExit(), kExitNormal);
}

TEST_F(ApplicationTest, EveryStandardEditItemHasItsNativeCommandAndOtherNamesHaveNone) {
    struct Case {
        char const* item;
        std::optional<EditingCommand> command;
    };
    // EditClear maps to Delete, while EditRedo and names outside the edit set have no native
    // command.
    Case const cases[] = {
        {"EditUndo", EditingCommand::Undo},
        {"EditCut", EditingCommand::Cut},
        {"EditCopy", EditingCommand::Copy},
        {"EditPaste", EditingCommand::Paste},
        {"EditClear", EditingCommand::Delete},
        {"EditSelectAll", EditingCommand::SelectAll},
        {"EditRedo", std::nullopt},
        {"HelpMenu", std::nullopt},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.item);
        NativeViewer().editingCommands.clear();
        // The call returns true exactly when a native command ran.
        EXPECT_EQ(viewer->_RunNativeMenuCommand(c.item), c.command.has_value());
        EXPECT_EQ(NativeViewer().editingCommands,
                  c.command ? std::vector<EditingCommand>{*c.command} : std::vector<EditingCommand>{});
    }
}

TEST_F(ApplicationTest, AfterACommandTheFocusGoesBackToTheControlThatHadIt) {
    // The command takes the focus to the text area, as a menu or a dialog would.
    window->_AddMenuHandler("Custom", [](Object* self, std::span<Value const>) -> Value {
        auto& owner = dynamic_cast<DesktopWindow&>(*self);
        // The handler moves the focus to the area and reports focus lost on the web view, as the
        // native side would. The framework must then give the focus back to the viewer.
        ClassCast<DesktopUIControl>(owner._ControlByName("Area"))->SetFocus();
        RecordingToolkit::Current().WebViews().at(0)->RaiseFocusLost();
        return true;
    });
    ASSERT_EQ(window->_FocusedControl(), viewer);
    Toolkit().ChooseMenuCommand("Custom");
    EXPECT_EQ(window->_FocusedControl(), viewer);
    EXPECT_TRUE(NativeViewer().focused);
    // In log order, the text view's grab comes before the web view's grab, so the viewer holds the
    // focus last.
    EXPECT_LT(At("textview1.GrabFocus()"), At("webview1.GrabFocus()"));
}

TEST_F(ApplicationTest, TheQuitItemClosesEveryWindowAndEndsTheLoop) {
    auto second = OpenWindow();
    Toolkit().ClearLog();
    // The queued steps run inside _RuntimeRun; the second one fails the test if the loop goes on
    // after the quit.
    Toolkit().Queue([&] { Toolkit().ChooseMenuCommand("FileQuit"); });
    Toolkit().Queue([&] { ADD_FAILURE() << "the loop went on after Quit"; });
    _RuntimeRun();
    EXPECT_EQ(Events(), (std::vector<std::string>{"CancelClosing", "Closing", "Closing", "Closing"}))
        << "the application is asked, then both windows close";
    EXPECT_TRUE(window->IsClosed());
    EXPECT_TRUE(second->IsClosed());
    EXPECT_TRUE(Toolkit().Windows().empty());
    EXPECT_TRUE(Toolkit().WebViews().empty());
    EXPECT_TRUE(Toolkit().Logged("toolkit.Run ended by Quit"));
}

TEST_F(ApplicationTest, QuittingIsOffWhenAHandlerTakesTheQuitItemOrTheApplicationCancelsClosing) {
    // The application's handler takes the command, so the quit path never starts.
    app->_AddMenuHandler("FileQuit", Answering<true>);
    Toolkit().ChooseMenuCommand("FileQuit");
    EXPECT_FALSE(window->IsClosed());

    app->_AddMenuHandler("FileQuit", nullptr);
    app->hooks["CancelClosing"] = [](TestApp&, auto) { return Value(true); };
    Toolkit().ChooseMenuCommand("FileQuit");
    EXPECT_FALSE(window->IsClosed());
    // A quitRequests of zero shows the toolkit's Quit was never asked.
    EXPECT_EQ(Toolkit().quitRequests, 0);
}

// SIGTERM, SIGINT and SIGHUP reach the framework as a termination request, which takes the quit item's own
// path: the run after it is the same, event for event and call for call.
TEST_F(ApplicationTest, ATerminationRequestEndsTheRunExactlyAsTheQuitItemDoes) {
    // TearDown and SetUp give each run the same starting state. The second log entry is the
    // request's own entry, and it is checked and then removed so the two logs can be compared
    // whole.
    auto const runEndedBy = [&](std::function<void()> const& request, std::string const& requestEntry) {
        TearDown();
        SetUp();
        OpenWindow();
        Toolkit().ClearLog();
        Toolkit().Queue(request);
        Toolkit().Queue([&] { ADD_FAILURE() << "the loop went on after " << requestEntry; });
        _RuntimeRun();
        EXPECT_TRUE(WindowList::All().empty()) << requestEntry;
        EXPECT_EQ(_RuntimeExit(), kExitNormal) << requestEntry;
        auto log = Toolkit().Log();
        EXPECT_EQ(log.at(1), requestEntry);
        log.erase(log.begin() + 1);
        return log;
    };
    auto const quitItem =
        runEndedBy([&] { Toolkit().ChooseMenuCommand("FileQuit"); }, "toolkit.MenuCommand(FileQuit)");
    auto const termination =
        runEndedBy([&] { Toolkit().RequestTermination(); }, "toolkit.TerminationRequested");
    EXPECT_EQ(termination, quitItem);
    EXPECT_EQ(Events(), (std::vector<std::string>{"CancelClosing", "Closing", "Closing", "Closing"}));
    EXPECT_TRUE(Toolkit().Logged("toolkit.Run ended by Quit"));
}

TEST_F(ApplicationTest, AnApplicationThatCancelsClosingKeepsRunningOnATerminationRequest) {
    app->hooks["CancelClosing"] = [](TestApp&, auto) { return Value(true); };
    Toolkit().RequestTermination();
    EXPECT_EQ(Events(), std::vector<std::string>{"CancelClosing"});
    EXPECT_FALSE(window->IsClosed());
    EXPECT_EQ(Toolkit().quitRequests, 0);
}

TEST_F(ApplicationTest, TheQuitItemOfTheWindowsOwnBarQuitsToo) {
    // The application's bar is removed, so the quit item can come only from the window's bar.
    app->SetMenuBar(nullptr);
    window->SetMenuBar(StandardBar());
    Toolkit().ChooseMenuCommand("FileQuit");
    EXPECT_TRUE(window->IsClosed());
    EXPECT_EQ(Toolkit().quitRequests, 1);
}

TEST_F(ApplicationTest, TheMenuBarIsHandedToTheToolkitWhenSetAndOnEveryChange) {
    ASSERT_TRUE(Toolkit().applicationMenuBar);
    EXPECT_EQ(Toolkit().applicationMenuBar->children.size(), 2u);
    // The toolkit gets a model in which each menu's items are its children, with the quit flag
    // carried on the entry.
    auto const& quit = Toolkit().applicationMenuBar->children.at(0).children.at(0);
    EXPECT_EQ(quit.name, "FileQuit");
    EXPECT_TRUE(quit.quits);

    auto bar = app->MenuBar();
    // Adding to a menu of the installed bar hands over the model again, so the Edit menu's item
    // count goes from 1 to 2.
    bar->Child("EditMenu")->AddMenu(Entry("EditPaste"));
    EXPECT_EQ(Toolkit().applicationMenuBar->children.at(1).children.size(), 2u);

    {
        // While the fail point is in scope, SetMenuBar throws and the old bar stays installed.
        ScopedFailPoint failing(fail::ApplicationSetMenuBar, IOException("no"));
        EXPECT_THROW(app->SetMenuBar(nullptr), IOException);
        EXPECT_EQ(app->MenuBar(), bar);
    }
    app->SetMenuBar(nullptr);
    EXPECT_FALSE(Toolkit().applicationMenuBar);
    auto const logged = Toolkit().Log().size();
    bar->SetVisible(false);
    EXPECT_EQ(Toolkit().Log().size(), logged) << "a bar no longer installed is no longer followed";
}

TEST_F(ApplicationTest, KeepsTheVersionDataAndAFailedSettingLeavesItAsItWas) {
    // The arguments are, in order, major, minor, bug, non-release, stage, long version, short
    // version and package info; the region code is never set, so it stays 0.
    app->_x_SetVersionData(1, 0, 0, 3, 3, "Copyright", "1.0", "");
    {
        ScopedFailPoint failing(fail::SetVersionData, IOException("no"));
        EXPECT_THROW(app->_x_SetVersionData(9, 9, 9, 9, 9, "x", "9.9", "y"), IOException);
    }
    EXPECT_EQ(app->MajorVersion(), 1);
    EXPECT_EQ(app->MinorVersion(), 0);
    EXPECT_EQ(app->BugVersion(), 0);
    EXPECT_EQ(app->NonReleaseVersion(), 3);
    EXPECT_EQ(app->StageCode(), 3);
    EXPECT_EQ(app->LongVersion(), "Copyright");
    EXPECT_EQ(app->ShortVersion(), "1.0");
    EXPECT_EQ(app->PackageInfo(), "");
    EXPECT_EQ(app->RegionCode(), 0);
}

TEST_F(ApplicationTest, TheExecutableFileIsTheRunsExecutablePathOrNil) {
    _RuntimeSetExecutablePath("/opt/Dorvo Display.app/Contents/MacOS/dorvo-display");
    ASSERT_TRUE(app->ExecutableFile());
    EXPECT_EQ(app->ExecutableFile()->NativePath(), "/opt/Dorvo Display.app/Contents/MacOS/dorvo-display");
    // An empty executable path gives nil instead of a FolderItem.
    _RuntimeSetExecutablePath("");
    EXPECT_FALSE(app->ExecutableFile());
}

TEST_F(ApplicationTest, TheSharedSwitchesTellTheToolkit) {
    // These switches are static on DesktopApplication and are stored as flags on the toolkit.
    DesktopApplication::_SetSupportsHiDPI(true);
    DesktopApplication::_EnableDarkModeSupport();
    DesktopColorPicker::Close();
    EXPECT_TRUE(Toolkit().hiDPI);
    EXPECT_TRUE(Toolkit().darkMode);
    EXPECT_TRUE(Toolkit().Logged("toolkit.CloseColorPanel()"));

    {
        ScopedFailPoint failing(fail::InitPlugins, IOException("no plug-ins"));
        EXPECT_THROW(DesktopApplication::_InitPlugins(), IOException);
        // A failed _InitPlugins leaves the web engine not ready, and the retry below, without the
        // fail point, makes it ready.
        EXPECT_FALSE(Toolkit().webEngineReady);
    }
    DesktopApplication::_InitPlugins();
    EXPECT_TRUE(Toolkit().webEngineReady);

    // This fail point stays on for the rest of the test, and Close throws before the toolkit is
    // told anything.
    ScopedFailPoint failing(fail::ColorPanelClose, IOException("no panel"));
    Toolkit().ClearLog();
    EXPECT_THROW(DesktopColorPicker::Close(), IOException);
    EXPECT_FALSE(Toolkit().Logged("toolkit.CloseColorPanel()"));
}

TEST_F(ApplicationTest, AnAppearanceChangeTellsEveryWindowThroughTheNotificationInterface) {
    auto second = OpenWindow();
    Toolkit().ClearLog();
    // The client is called directly, as the toolkit would call it: every window redraws and one
    // AppearanceChanged event is raised.
    Toolkit().Client()->AppearanceChanged();
    EXPECT_TRUE(Toolkit().Logged("window1.Redraw()"));
    EXPECT_TRUE(Toolkit().Logged("window2.Redraw()"));
    EXPECT_EQ(Events(), std::vector<std::string>{"AppearanceChanged"});

    Toolkit().ClearLog();
    // Only this notification name redraws the windows; any other name logs nothing.
    app->_MacOSNotificationReceived("AppleColorPreferencesChangedNotification", nullptr, nullptr);
    EXPECT_EQ(Toolkit().EntriesStartingWith("window").size(), 2u);
    Toolkit().ClearLog();
    app->_MacOSNotificationReceived("SomeOtherNotification", nullptr, nullptr);
    EXPECT_TRUE(Toolkit().Log().empty());
}

// A class that binds the interface to a routine of its own: the appearance change reaches that routine.
class RebindingApp final : public DesktopApplication {
public:
    static ClassRecord& Record() {
        static LazyClassRecord record;
        // LazyClassRecord builds the record once, with DesktopApplication's record as its parent,
        // and binds the interface method to the routine below.
        return record.Get(&DesktopApplication::Record, [](ClassRecord& self) {
            Routine const notified = [](Object*, std::span<Value const> args) -> Value {
                LogEvent("notified of " + std::get<std::string>(args[0]));
                return {};
            };
            self.SetName("RebindingApp")
                .AddInterface(
                    {"_MacOSDistributedNotifications.iNotify",
                     {{"_MacOSNotificationReceived", "String, Ptr, Ptr", "", "RebindingApp", notified}}});
        });
    }
};

TEST_F(ApplicationTest, TheAppearanceChangeGoesThroughTheInterfaceTableOfTheObjectsClass) {
    auto rebinding = make<RebindingApp>();
    rebinding->_HandleAppearanceChanged();
    // _HandleAppearanceChanged calls the method through the class's interface table, passing
    // AppleInterfaceThemeChangedNotification.
    EXPECT_EQ(Events(), std::vector<std::string>{"notified of AppleInterfaceThemeChangedNotification"});
    EXPECT_FALSE(Toolkit().Logged("window1.Redraw()")) << "the inherited method was not called";
}

TEST_F(ApplicationTest, GivesTheWindowsAndRaisesTheDocumentEvents) {
    auto second = OpenWindow();
    EXPECT_EQ(app->WindowCount(), 2);
    EXPECT_EQ(app->Window(0), window);
    EXPECT_EQ(app->WindowAt(1), second);
    // With two windows, index 2 and index -1 are both out of range and give nil.
    EXPECT_FALSE(app->Window(2));
    EXPECT_FALSE(app->WindowAt(-1));

    Ref<Object> opened;
    app->hooks["DocumentOpened"] = [&](TestApp&, std::span<Value const> args) {
        opened = std::get<Ref<Object>>(args[0]);
        return Value();
    };
    auto item = make<FolderItem>("/tmp/a.dorvodisplayscreen");
    Toolkit().ClearLog();
    app->NewDocument();
    app->OpenDocument(item);
    EXPECT_EQ(Events(), (std::vector<std::string>{"DocumentCreated", "DocumentOpened"}));
    EXPECT_EQ(opened, item);
}

TEST_F(ApplicationTest, DoEventsAndSingleEventsHandTheToolkitItsEvents) {
    int steps = 0;
    Toolkit().Queue([&] { ++steps; });
    Toolkit().Queue([&] { ++steps; });
    // DoEvents(0) handles one queued step and _DoSingleEvent(true) handles the other; both go
    // through ProcessEvents, and only the second passes true.
    app->DoEvents(0);
    EXPECT_EQ(steps, 1);
    app->_DoSingleEvent(true);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(Toolkit().EntriesStartingWith("toolkit.ProcessEvents").size(), 2u);
    EXPECT_TRUE(Toolkit().Logged("toolkit.ProcessEvents(true)"));
}

} // namespace
} // namespace desktop_tests
