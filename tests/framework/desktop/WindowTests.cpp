/*
 * These tests drive a desktop window through its whole life against a recording toolkit double.
 * They cover building (Layout, CreateControls, each control's Opening, Opening, then focus and
 * show), closing, cleanup after failures, native event dispatch, layout by edge locks, settings,
 * menu bars, control lookup, tab focus, thread checks and toolkit initialisation. Most assertions
 * read the toolkit's log: At gives an entry's position so order can be compared, Events lists the
 * raised events, and the peer lists (Windows, WebViews, TextViews) show which native objects
 * exist. ScopedFailPoint makes a named operation throw or give nil for the length of its scope.
 */
#include "DesktopTestSupport.h"
#include "desktop/FailPoints.h"
#include "runtime/EventQuery.h"

#include <gtest/gtest.h>

#include <thread>

namespace desktop_tests {
namespace {

using WindowTest = DesktopRun;

// Binds a control's Opening and Closing to the window's logging handlers.
void LogControlEvents(TestWindow& window, DesktopControl& control) {
    // Each handler is attached by the numeric ControlEvent value and a delegate bound to a
    // TestWindow member; the signature string says the handler takes the control. These handlers
    // produce the "Opening of Area" and "Closing of Viewer" entries that later tests expect.
    control._AddEventHandler(static_cast<std::int64_t>(ControlEvent::Opening),
                             Delegate::ForMethod(Ref<Object>(&window),
                                                 CallMember<&TestWindow::ControlOpening>,
                                                 "( DesktopControl )", Delegate::Purpose::EventHandler));
    control._AddEventHandler(static_cast<std::int64_t>(ControlEvent::Closing),
                             Delegate::ForMethod(Ref<Object>(&window),
                                                 CallMember<&TestWindow::ControlClosing>,
                                                 "( DesktopControl )", Delegate::Purpose::EventHandler));
}

// Adds a text area (tab index 1) and then a viewer (tab index 0), both logging their events.
Ref<DesktopHTMLViewer> AddTwoControls(TestWindow& window) {
    // The control is made through its class record and constructed explicitly. Callers run this
    // inside a hook, so construction happens while the window is being built.
    auto area = ClassCast<DesktopTextArea>(DesktopTextArea::Record().New());
    area->Constructor();
    area->SetTabIndex(1);
    // The control is added before its handlers are bound. This still works because the window
    // raises the controls' Opening only after CreateControls has returned.
    window._AddControl("Area", area);
    LogControlEvents(window, *area);
    auto viewer = ClassCast<DesktopHTMLViewer>(DesktopHTMLViewer::Record().New());
    viewer->Constructor();
    // Tab index 0 makes the viewer the first focus target even though it was added second.
    viewer->SetTabIndex(0);
    window._AddControl("Viewer", viewer);
    LogControlEvents(window, *viewer);
    // The viewer is returned so a caller can attach more handlers to it, as the case that raises
    // from a control's Opening does.
    return viewer;
}

TEST_F(WindowTest, BuildsHiddenRaisesTheBuildingEventsInOrderThenFocusesAndShows) {
    auto window = NewWindow();
    // A hook stored under an event name runs when the window raises that event; an empty Value is
    // the handler's answer.
    window->hooks["CreateControls"] = [](TestWindow& self, auto) {
        AddTwoControls(self);
        return Value();
    };
    window->Constructor();

    // Controls get Opening in the order they were added (Area before Viewer), and the window's own
    // Opening comes last.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Layout", "CreateControls", "Opening of Area",
                                                  "Opening of Viewer", "Opening"}));
    // The native window already exists when Layout runs, so Layout can size against it.
    EXPECT_LT(At("toolkit.CreateWindow(window1)"), At("event Layout"));
    // The focus goes to webview1, the viewer's peer, because its tab index 0 is lower than the
    // area's 1. It happens after Opening and before Show.
    EXPECT_LT(At("event Opening"), At("webview1.GrabFocus()")) << "the lowest tab index gets the focus";
    EXPECT_FALSE(Toolkit().Logged("textview1.GrabFocus()"));
    EXPECT_LT(At("webview1.GrabFocus()"), At("window1.Show()"));
    EXPECT_EQ(Toolkit().EntriesStartingWith("window1.Show").size(), 1u) << "not shown before it was built";
    EXPECT_EQ(window->_FocusedControl(), window->_ControlByName("Viewer"));

    // Nothing that happens later builds the window again.
    window->SetWidth(500);
    Toolkit().Windows().at(0)->RaiseResize({800, 600});
    window->Show();
    EXPECT_EQ(Toolkit().EntriesStartingWith("event Layout").size(), 1u);
}

TEST_F(WindowTest, IsTheSingleInstanceOfItsClassFromTheStartOfItsConstructorUntilClosed) {
    auto window = NewWindow();
    // The lookup key is the record's full dotted name; before Constructor runs, the lookup finds
    // nothing.
    EXPECT_FALSE(DesktopWindow::_GetImplicitDesktopWindow("TestWindow.TestWindow"));
    Ref<DesktopWindow> seenInLayout;
    // The Layout hook captures the lookup during construction, which shows the window is
    // registered before Layout runs.
    window->hooks["Layout"] = [&](TestWindow&, auto) {
        seenInLayout = DesktopWindow::_GetImplicitDesktopWindow("TestWindow.TestWindow");
        return Value();
    };
    window->Constructor();
    EXPECT_EQ(seenInLayout, window);
    EXPECT_EQ(DesktopWindow::_GetImplicitDesktopWindow("TestWindow.TestWindow"), window);
    EXPECT_FALSE(DesktopWindow::_GetImplicitDesktopWindow("TestWindow")) << "the record's whole name";

    // Close removes the registration, so the lookup gives nil again.
    window->Close();
    EXPECT_FALSE(DesktopWindow::_GetImplicitDesktopWindow("TestWindow.TestWindow"));
}

// Wherever the building raises, the caller gets the exception and nothing of the window stays.
TEST_F(WindowTest, AConstructorThatRaisesLeavesNoWindowNoPeerAndNoLeak) {
    // Each case names where the exception comes from and sets up hooks on a fresh window.
    struct Case {
        char const* where;
        std::function<void(TestWindow&)> arrange;
    };
    // The hook adds both controls before throwing, so every case leaves native peers and bound
    // handlers that must be cleaned up.
    auto raiseIn = [](std::string event) {
        return [event](TestWindow& window) {
            window.hooks[event] = [](TestWindow& self, auto) -> Value {
                AddTwoControls(self);
                throw IOException("raised");
            };
        };
    };
    Case const cases[] = {
        {"Layout", raiseIn("Layout")},
        {"CreateControls, after adding controls", raiseIn("CreateControls")},
        {"a control's Opening",
         [](TestWindow& window) {
             window.hooks["CreateControls"] = [](TestWindow& self, auto) {
                 auto viewer = AddTwoControls(self);
                 // A second Opening handler is added to the viewer as a plain routine that throws.
                 // The exception therefore comes from inside a control's Opening, after the
                 // logging handler has run.
                 viewer->_AddEventHandler(
                     static_cast<std::int64_t>(ControlEvent::Opening),
                     Delegate::ForRoutine(
                         [](Object*, std::span<Value const>) -> Value { throw IOException("raised"); },
                         "( DesktopControl )"));
                 return Value();
             };
         }},
        {"Opening, after adding controls", raiseIn("Opening")},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.where);
        // The weak reference is declared outside the inner block so it outlives the window's only
        // strong Ref in this test.
        WeakRef<TestWindow> left;
        {
            auto window = NewWindow();
            c.arrange(*window);
            left = WeakRef<TestWindow>(window);
            // The exception reaches the caller of Constructor, and the window already counts as
            // closed.
            EXPECT_THROW(window->Constructor(), IOException);
            EXPECT_TRUE(window->IsClosed());
        }
        // The delegates bound by LogControlEvents hold Ref<Object> to the window. A gone weak
        // reference shows that no such reference, nor the window list, kept it alive after the
        // failed build.
        EXPECT_TRUE(left.IsGone()) << "nothing holds the window any more";
        EXPECT_TRUE(WindowList::All().empty());
        EXPECT_TRUE(Toolkit().Windows().empty());
        EXPECT_TRUE(Toolkit().WebViews().empty());
        EXPECT_TRUE(Toolkit().TextViews().empty());
    }

    // made counts the CreateWindow requests so far. With the WindowConstructor fail point armed,
    // OpenWindow throws before any new native window is requested, so the count stays the same.
    auto const made = Toolkit().EntriesStartingWith("toolkit.CreateWindow").size();
    // This fail point stays armed until the end of the test, because its scope is the test body.
    ScopedFailPoint failing(fail::WindowConstructor, IOException("no window"));
    EXPECT_THROW(OpenWindow(), IOException);
    EXPECT_TRUE(WindowList::All().empty());
    EXPECT_EQ(Toolkit().EntriesStartingWith("toolkit.CreateWindow").size(), made);
}

TEST_F(WindowTest, CloseRaisesClosingDestroysThePeersOnceAndASecondCloseDoesNothing) {
    auto window = NewWindow();
    window->hooks["CreateControls"] = [](TestWindow& self, auto) {
        AddTwoControls(self);
        return Value();
    };
    window->Constructor();
    // ClearLog empties the log that Events() reads, so the check below sees only what Close
    // raised.
    Toolkit().ClearLog();

    window->Close();
    // The window's Closing comes first, then the controls' Closing in the order they were added.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Closing", "Closing of Area", "Closing of Viewer"}));
    EXPECT_TRUE(window->IsClosed());
    EXPECT_TRUE(WindowList::All().empty());
    EXPECT_TRUE(Toolkit().Windows().empty());
    EXPECT_TRUE(Toolkit().WebViews().empty());
    EXPECT_TRUE(Toolkit().TextViews().empty());
    // Control(0) still returns the area after the window closes, but the area no longer has a
    // window.
    EXPECT_FALSE(window->Control(0)->Window()) << "the controls left the closed window";
    // quitRequests counts Quit calls. Closing the last window while no loop is running requests
    // none.
    EXPECT_EQ(Toolkit().quitRequests, 0) << "no event loop ran, so nothing ended";

    // A second Close adds no log entries at all: no event is raised and the toolkit is not called.
    auto const logged = Toolkit().Log().size();
    window->Close();
    EXPECT_EQ(Toolkit().Log().size(), logged);
}

TEST_F(WindowTest, ACloseThatFailsLeavesTheWindowOpen) {
    auto window = OpenWindow();
    {
        // The WindowClose fail point makes Close throw. Afterwards the window is still open, still
        // listed and still has its native window.
        ScopedFailPoint failing(fail::WindowClose, IOException("cannot close"));
        EXPECT_THROW(window->Close(), IOException);
    }
    EXPECT_FALSE(window->IsClosed());
    EXPECT_EQ(WindowList::All().size(), 1u);
    EXPECT_EQ(Toolkit().Windows().size(), 1u);
}

TEST_F(WindowTest, ClosingTheLastWindowWhileTheLoopRunsEndsTheApplication) {
    auto first = OpenWindow();
    auto second = OpenWindow();
    bool runningAfterFirst = false;
    // Queued closures run in order once _RuntimeRun starts the toolkit loop.
    Toolkit().Queue([&] {
        first->Close();
        // This records whether a quit had been requested after only the first window closed; it
        // must not have been.
        runningAfterFirst = Toolkit().quitRequests == 0;
    });
    Toolkit().Queue([&] { second->Close(); });
    // This closure runs only if the loop continues past the quit that the last Close requests, so
    // reaching it fails the test.
    Toolkit().Queue([&] { ADD_FAILURE() << "the loop went on after the last window closed"; });
    _RuntimeRun();
    EXPECT_TRUE(runningAfterFirst);
    EXPECT_TRUE(Toolkit().Logged("toolkit.Run ended by Quit"));
}

TEST_F(WindowTest, NativeEventsReachOnlyTheHandlersTheRecordBinds) {
    auto window = OpenWindow();
    // native is the toolkit double's window; its Raise* calls simulate events coming from the
    // platform.
    auto& native = *Toolkit().Windows().at(0);
    struct Case {
        char const* event;
        std::function<void()> raise;
        std::vector<std::string> expected;
    };
    // Maximize and deactivate expect no events because no handler is bound to them. Resize raises
    // Resizing before Resized.
    Case const cases[] = {
        {"resize",
         [&] {
             native.RaiseResize({640, 480});
         },
         {"Resizing", "Resized"}},
        {"move", [&] { native.RaiseMoved(10, 20); }, {"Moved"}},
        {"minimize", [&] { native.RaiseMinimized(); }, {"Minimized"}},
        {"restore", [&] { native.RaiseRestored(); }, {"Restored"}},
        {"activate", [&] { native.RaiseActivated(); }, {"Activated"}},
        {"maximize (unbound)", [&] { native.RaiseMaximized(); }, {}},
        {"deactivate (unbound)", [&] { native.RaiseDeactivated(); }, {}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.event);
        // The log is cleared before each case so Events() holds only that case's events.
        Toolkit().ClearLog();
        c.raise();
        EXPECT_EQ(Events(), c.expected);
    }
    // The native move to (10, 20) and the resize to 640x480 have updated the window's own Left and
    // Width.
    EXPECT_EQ(window->Left(), 10);
    EXPECT_EQ(window->Width(), 640);

    // The general event-handled query answers from the same table.
    EXPECT_TRUE(_RuntimeIsEventHandled(window.get(), "", "Minimized", false));
    EXPECT_FALSE(_RuntimeIsEventHandled(window.get(), "", "Maximized", false));
    EXPECT_FALSE(_RuntimeIsEventHandled(window.get(), "", "NoSuchEvent", false));
}

TEST_F(WindowTest, AnExceptionLeavingAHandlerIsReportedWithTheEventAndTheWindowClass) {
    auto window = OpenWindow();
    // This handler throws from inside the Minimized event.
    window->hooks["Minimized"] = [](TestWindow&, auto) -> Value { throw IOException("gone wrong"); };
    ::testing::internal::CaptureStderr();
    // The exception does not reach this call; it is reported on stderr instead.
    Toolkit().Windows().at(0)->RaiseMinimized();
    auto const report = ::testing::internal::GetCapturedStderr();
    // The report names the exception class, the event, the window's class and the message.
    EXPECT_NE(report.find("unhandled IOException in the Minimized event of TestWindow: gone wrong"),
              std::string::npos)
        << report;
    // After such a report, the runtime's exit code is kExitAfterUnhandledException instead of
    // normal.
    EXPECT_EQ(_RuntimeExit(), kExitAfterUnhandledException);
}

TEST_F(WindowTest, ACloseRequestAsksCancelClosingFirst) {
    auto window = OpenWindow();
    bool keep = true;
    // The hook answers with keep; true cancels the close.
    window->hooks["CancelClosing"] = [&](TestWindow&, auto) { return Value(keep); };

    // RaiseCloseRequest returns false while CancelClosing answers true, and the window stays open.
    EXPECT_FALSE(Toolkit().Windows().at(0)->RaiseCloseRequest());
    EXPECT_FALSE(window->IsClosed());

    keep = false;
    // Once CancelClosing answers false, the request closes the window and returns true.
    EXPECT_TRUE(Toolkit().Windows().at(0)->RaiseCloseRequest());
    EXPECT_TRUE(window->IsClosed());
    // CancelClosing is asked on both requests, but Closing follows only the one that was not
    // cancelled.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Layout", "CreateControls", "Opening", "CancelClosing",
                                                  "CancelClosing", "Closing"}));
}

TEST_F(WindowTest, AContextMenuRequestRaisesConstructContextualMenuWithANewItemAndThePoint) {
    auto window = OpenWindow();
    Ref<DesktopMenuItem> given;
    std::pair<std::int64_t, std::int64_t> point;
    // args[0] is the new menu item, and args[1] and args[2] are the point's x and y as int64.
    window->hooks["ConstructContextualMenu"] = [&](TestWindow&, std::span<Value const> args) {
        given = ClassCast<DesktopMenuItem>(std::get<Ref<Object>>(args[0]));
        point = {std::get<std::int64_t>(args[1]), std::get<std::int64_t>(args[2])};
        // The handler adds an entry and answers true. Together these count as an answered request,
        // which the exit-code check below relies on.
        given->AddMenu(make<DesktopMenuItem>());
        return Value(true);
    };
    // A negative y (-3) arrives unchanged.
    Toolkit().Windows().at(0)->RaiseContextMenu(12, -3);
    ASSERT_TRUE(given);
    // The item's class is exactly DesktopMenuItem's record, not a subclass.
    EXPECT_EQ(&given->GetClass(), &DesktopMenuItem::Record());
    EXPECT_EQ(point, std::make_pair(std::int64_t{12}, std::int64_t{-3}));
    EXPECT_EQ(_RuntimeExit(), kExitNormal) << "an answered request with entries is no failure";
}

// Controls follow a change of the content size by the edges they are locked to.
TEST_F(WindowTest, ControlsFollowTheContentSizeByTheirLocks) {
    struct Case {
        char const* locks;
        bool left, top, right, bottom;
        Rect expected; // after 400x300 becomes 600x200
    };
    // The window goes from 400x300 to 600x200, so dx is +200 and dy is -100. With both horizontal
    // edges locked, the width grows from 100 to 300. With only the right edge locked, left moves
    // from 10 to 210; with only the bottom locked, top moves from 20 to -80. With neither side
    // locked, the control keeps its left and top.
    Case const cases[] = {
        {"all four", true, true, true, true, {10, 20, 300, 100}},
        {"left and top", true, true, false, false, {10, 20, 100, 200}},
        {"none", false, false, false, false, {10, 20, 100, 200}},
        {"right and bottom", false, false, true, true, {210, -80, 100, 200}},
        {"left, right and bottom", true, false, true, true, {10, -80, 300, 200}},
        {"top and bottom", false, true, false, true, {10, 20, 100, 100}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.locks);
        auto window = NewWindow();
        window->SetWidth(400);
        window->SetHeight(300);
        // The window is built before the viewer is added, so AddControl places it in a live native
        // window.
        window->Constructor();
        auto viewer = NewControl<DesktopHTMLViewer>("Viewer");
        viewer->SetLeft(10);
        viewer->SetTop(20);
        viewer->SetWidth(100);
        viewer->SetHeight(200);
        viewer->SetLockLeft(c.left);
        viewer->SetLockTop(c.top);
        viewer->SetLockRight(c.right);
        viewer->SetLockBottom(c.bottom);
        window->AddControl(viewer);

        // Width and height are set one after the other, and each change applies the locks.
        window->SetWidth(600);
        window->SetHeight(200);
        EXPECT_EQ((Rect{viewer->Left(), viewer->Top(), viewer->Width(), viewer->Height()}), c.expected);
        // The viewer's native frame matches the control's own geometry.
        EXPECT_EQ(Toolkit().WebViews().back()->frame, c.expected);

        // Resizing the native window back to 400x300 restores the starting frame. This shows that
        // a native resize drives the same layout as the setters.
        Toolkit().Windows().back()->RaiseResize({400, 300});
        EXPECT_EQ(Toolkit().WebViews().back()->frame, (Rect{10, 20, 100, 200}))
            << "the native size counts too";
        // Closing removes this case's peers, so back() in the next case finds that case's window
        // and viewer.
        window->Close();
    }
}

TEST_F(WindowTest, InFullScreenAFullyLockedViewerFillsTheWindowAndATopLeftAreaStaysOutOfSight) {
    auto window = NewWindow();
    window->hooks["CreateControls"] = [](TestWindow& self, auto) {
        auto viewer = NewControl<DesktopHTMLViewer>("Viewer");
        viewer->SetWidth(756);
        viewer->SetHeight(636);
        // The loop walks pointers to member functions so all four edges get locked.
        for (auto lock : {&DesktopUIControl::SetLockLeft, &DesktopUIControl::SetLockTop,
                          &DesktopUIControl::SetLockRight, &DesktopUIControl::SetLockBottom})
            (viewer.get()->*lock)(true);
        self.AddControl(viewer);
        auto area = NewControl<DesktopTextArea>("Area");
        // A top of -112 with a height of 100 ends at -12, so the area lies wholly above the
        // content.
        area->SetTop(-112);
        area->SetWidth(100);
        area->SetHeight(100);
        area->SetLockLeft(true);
        area->SetLockTop(true);
        self.AddControl(area);
        return Value();
    };
    // Full screen is switched on in Opening, before the window is shown.
    window->hooks["Opening"] = [](TestWindow& self, auto) {
        self.SetFullScreen(true);
        return Value();
    };
    window->SetWidth(756);
    window->SetHeight(636);
    window->Constructor();
    auto& native = *Toolkit().Windows().at(0);
    EXPECT_TRUE(native.fullScreen);
    EXPECT_LT(At("window1.SetFullScreen(true)"), At("window1.Show()")) << "it appears already in full screen";

    // Going from 756x636 to 1920x1080 grows the fully locked viewer by 1164 and 444 to fill the
    // screen at the origin. The area, locked only at the top and left, stays at (0, -112).
    native.RaiseResize({1920, 1080});
    EXPECT_EQ(Toolkit().WebViews().at(0)->frame, (Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(Toolkit().TextViews().at(0)->frame, (Rect{0, -112, 100, 100}));
}

TEST_F(WindowTest, KeepsItsSettingsAndHandsThemToTheNativeWindowOnCreationAndOnEachChange) {
    auto window = NewWindow();
    window->SetTitle("Before");
    window->SetMinimumWidth(100);
    window->SetMaximumHeight(900);
    // Color(0x336699) arrives below as red 0x33, green 0x66, blue 0x99, with alpha 255.
    window->SetBackgroundColor(make<ColorGroup>(Color(0x336699)));
    window->Constructor();
    auto& native = *Toolkit().Windows().at(0);
    EXPECT_EQ(native.title, "Before");
    // Only the minimum width was set, so the minimum height keeps its default of 64. Only the
    // maximum height was set, so the maximum width keeps 32000.
    EXPECT_EQ(native.minimumSize, (Size{100, 64}));
    EXPECT_EQ(native.maximumSize, (Size{32000, 900}));
    // The content size was never set, so it is the default 300x300.
    EXPECT_EQ(native.contentSize, (Size{300, 300}));
    EXPECT_FALSE(native.backgroundColor) << "no colour is painted while HasBackgroundColor is false";
    EXPECT_LT(At("window1.CenterOnScreen()"), At("window1.Show()"))
        << "the main screen is the default location";

    // Turning HasBackgroundColor on sends the colour that was stored earlier.
    window->SetHasBackgroundColor(true);
    EXPECT_EQ(native.backgroundColor, (Rgba{0x33, 0x66, 0x99, 255}));
    window->SetTitle("After");
    window->SetResizeable(false);
    window->SetHasCloseButton(false);
    window->SetVisible(false);
    EXPECT_EQ(native.title, "After");
    EXPECT_FALSE(native.resizable);
    EXPECT_FALSE(native.hasCloseButton);
    EXPECT_FALSE(native.visible);
    window->SetVisible(true);
    EXPECT_TRUE(native.visible);
    // Hiding and showing again does not re-centre the window; it is placed only on its first show.
    EXPECT_EQ(Toolkit().EntriesStartingWith("window1.CenterOnScreen").size(), 1u)
        << "placed once, when first shown";
}

TEST_F(WindowTest, AnInvisibleWindowIsBuiltButNotShownAndTheDefaultLocationLeavesPlacementToTheToolkit) {
    auto window = NewWindow();
    // A window built invisible is not shown by Constructor, and the Default location sends no
    // CenterOnScreen even when it is later shown.
    window->SetVisible(false);
    window->SetDefaultLocation(DesktopWindow::Locations::Default);
    window->Constructor();
    EXPECT_FALSE(Toolkit().Logged("window1.Show()"));
    window->Show();
    EXPECT_TRUE(Toolkit().Logged("window1.Show()"));
    EXPECT_FALSE(Toolkit().Logged("window1.CenterOnScreen()"));
}

TEST_F(WindowTest, SettingsOutsideTheirRangeRaiseAndChangeNothing) {
    auto window = OpenWindow();
    // Each out-of-range value throws before anything is stored: a negative size, Types value 3 and
    // Locations value 7.
    EXPECT_THROW(window->SetWidth(-1), InvalidArgumentException);
    EXPECT_THROW(window->SetMinimumHeight(-5), InvalidArgumentException);
    EXPECT_THROW(window->SetType(static_cast<DesktopWindow::Types>(3)), InvalidArgumentException);
    EXPECT_THROW(window->SetDefaultLocation(static_cast<DesktopWindow::Locations>(7)),
                 InvalidArgumentException);
    // The earlier values stay: width 300, minimum height 64, type Document, location MainScreen.
    EXPECT_EQ(window->Width(), 300);
    EXPECT_EQ(window->MinimumHeight(), 64);
    EXPECT_EQ(window->Type(), DesktopWindow::Types::Document);
    EXPECT_EQ(window->DefaultLocation(), DesktopWindow::Locations::MainScreen);
}

TEST_F(WindowTest, ShowsItsOwnMenuBarWhileSetAndFollowsItsChangesWithoutTouchingTheApplications) {
    auto window = OpenWindow();
    auto bar = make<DesktopMenuBar>();
    auto menu = make<DesktopMenuItem>();
    menu->SetName("FileMenu");
    bar->AddMenu(menu);

    window->SetMenuBar(bar);
    auto& native = *Toolkit().Windows().at(0);
    // SetMenuBar copies the bar's tree into the native window's menuBar.
    ASSERT_TRUE(native.menuBar);
    EXPECT_EQ(native.menuBar->children.size(), 1u);

    auto item = make<DesktopMenuItem>();
    item->SetName("FileQuit");
    // An item added to a menu that is already in the bar updates the native tree.
    menu->AddMenu(item);
    ASSERT_TRUE(native.menuBar);
    ASSERT_EQ(native.menuBar->children.at(0).children.size(), 1u) << "a change deep in the tree is shown";
    EXPECT_EQ(native.menuBar->children[0].children[0].name, "FileQuit");

    {
        // A SetMenuBar that fails keeps the previous bar.
        ScopedFailPoint failing(fail::WindowSetMenuBar, IOException("no"));
        EXPECT_THROW(window->SetMenuBar(nullptr), IOException);
        EXPECT_EQ(window->MenuBar(), bar);
    }
    window->SetMenuBar(nullptr);
    EXPECT_FALSE(native.menuBar);
    // Clearing the window's own bar neither sets nor clears the application menu bar.
    EXPECT_FALSE(Toolkit().Logged("toolkit.SetApplicationMenuBar(none)"));
    EXPECT_FALSE(Toolkit().applicationMenuBar);

    auto const logged = Toolkit().Log().size();
    // After the bar is removed, changing one of its items sends nothing to the toolkit.
    item->SetText("&Quit");
    EXPECT_EQ(Toolkit().Log().size(), logged) << "a bar the window no longer shows is no longer followed";
}

TEST_F(WindowTest, FindsControlsByNameByIndexAndByPosition) {
    auto window = NewWindow();
    auto first = NewControl<DesktopTextArea>("Field");
    first->SetIndex(0);
    auto second = NewControl<DesktopTextArea>("Field");
    second->SetIndex(1);
    auto viewer = NewControl<DesktopHTMLViewer>("Other");
    // The name given to _AddControl replaces the control's own; here "Other" becomes "Viewer".
    window->_AddControl("Field", first);
    window->_AddControl("Field", second);
    window->_AddControl("Viewer", viewer);

    EXPECT_EQ(viewer->Name(), "Viewer") << "held under the name it was added with";
    // A name alone finds the first control with that name. _ControlByNameIndex picks by the
    // control's Index, and an index that no control has gives nil.
    EXPECT_EQ(window->_ControlByName("Field"), first);
    EXPECT_EQ(window->_ControlByNameIndex("Field", 1), second);
    EXPECT_FALSE(window->_ControlByNameIndex("Field", 2));
    EXPECT_FALSE(window->_ControlByName("Missing"));
    // Control(i) counts in the order controls were added; 3 and -1 are out of range and give nil.
    EXPECT_EQ(window->Control(2), viewer);
    EXPECT_EQ(window->ControlAt(0), first);
    EXPECT_FALSE(window->Control(3));
    EXPECT_FALSE(window->Control(-1));
    {
        // The GiveNil fail point makes _ControlByName return nil even for a name that exists.
        ScopedFailPoint nil(fail::ControlByName, ScopedFailPoint::GiveNil{});
        EXPECT_FALSE(window->_ControlByName("Field"));
    }

    // Adding a control the window already holds, or nil, throws. A failing add also leaves the
    // count at 3.
    EXPECT_THROW(window->_AddControl("Again", viewer), InvalidArgumentException) << "held already";
    EXPECT_THROW(window->_AddControl("Nothing", nullptr), NilObjectException);
    {
        ScopedFailPoint failing(fail::AddControl, IOException("no"));
        EXPECT_THROW(window->_AddControl("Late", NewControl<DesktopHTMLViewer>("Late")), IOException);
    }
    EXPECT_EQ(window->ControlCount(), 3);

    // Controls added before the window was built get their place in the native window with it.
    window->Constructor();
    EXPECT_EQ(Toolkit().Windows().at(0)->controls.size(), 3u);
    window->Close();
    // Adding a control to a closed window throws InvalidArgumentException.
    EXPECT_THROW(window->_AddControl("AfterClose", NewControl<DesktopHTMLViewer>("AfterClose")),
                 InvalidArgumentException);
}

TEST_F(WindowTest, FocusMovesAlongTheTabOrderOfTheControlsThatTakeTabStops) {
    auto window = NewWindow();
    window->hooks["CreateControls"] = [](TestWindow& self, auto) {
        // Added in another order than their tab order; C is hidden and D disabled, so they are skipped.
        for (auto [name, tabIndex] : {std::pair{"B", 2}, std::pair{"A", 1}, std::pair{"C", 3},
                                      std::pair{"D", 4}, std::pair{"E", 5}}) {
            auto control = NewControl<DesktopTextArea>(name);
            control->SetTabIndex(tabIndex);
            self.AddControl(control);
        }
        ClassCast<DesktopUIControl>(self._ControlByName("C"))->SetVisible(false);
        ClassCast<DesktopUIControl>(self._ControlByName("D"))->SetEnabled(false);
        return Value();
    };
    window->Constructor();
    // focused gives "none" when no control has the focus.
    auto focused = [&] { return window->_FocusedControl() ? window->_FocusedControl()->Name() : "none"; };
    EXPECT_EQ(focused(), "A");
    std::vector<std::string> forward;
    for (int i = 0; i < 3; ++i) {
        window->FocusNext();
        forward.push_back(focused());
    }
    // Going forward skips C and D and wraps from E back to A; FocusPrevious from A wraps back to
    // E.
    EXPECT_EQ(forward, (std::vector<std::string>{"B", "E", "A"}));
    window->FocusPrevious();
    EXPECT_EQ(focused(), "E");
}

// Every user-interface operation refuses another thread before it does anything.
TEST_F(WindowTest, OperationsFromAnotherThreadRaiseAndChangeNothing) {
    auto window = OpenWindow();
    auto viewer = NewControl<DesktopHTMLViewer>("Viewer");
    auto item = make<DesktopMenuItem>();
    struct Case {
        char const* operation;
        std::function<void()> call;
    };
    // The cases cover the window, a control's construction, a viewer, and a menu item.
    Case const cases[] = {
        {"SetTitle", [&] { window->SetTitle("elsewhere"); }},
        {"SetFullScreen", [&] { window->SetFullScreen(true); }},
        {"Close", [&] { window->Close(); }},
        {"MenuBar", [&] { (void)window->MenuBar(); }},
        {"_AddControl", [&] { window->_AddControl("Viewer", viewer); }},
        {"Constructor of a control", [&] { NewControl<DesktopTextArea>("Area"); }},
        {"SetLeft", [&] { viewer->SetLeft(5); }},
        {"LoadPage", [&] { viewer->LoadPage("<p>", nullptr); }},
        {"menu item SetText", [&] { item->SetText("elsewhere"); }},
        {"_Lookup", [&] { (void)item->_Lookup("x"); }},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.operation);
        bool refused = false;
        // Each call runs on a new thread that is joined straight away; only a
        // ThreadAccessingUIException counts as refused.
        std::thread([&] {
            try {
                c.call();
            } catch (ThreadAccessingUIException const&) {
                refused = true;
            }
        }).join();
        EXPECT_TRUE(refused);
    }
    // The values match what they were before any case ran: an empty title, not full screen, still
    // open, no controls, left 0, empty text and no page loads.
    EXPECT_EQ(window->Title(), "");
    EXPECT_FALSE(window->FullScreen());
    EXPECT_FALSE(window->IsClosed());
    EXPECT_EQ(window->ControlCount(), 0);
    EXPECT_EQ(viewer->Left(), 0);
    EXPECT_EQ(item->Text(), "");
    EXPECT_TRUE(Toolkit().WebViews().at(0)->loads.empty());
}

TEST_F(WindowTest, WindowsLeftOpenAreClosedWhenTheRunEnds) {
    auto window = OpenWindow();
    bool closingRaised = false;
    window->hooks["Closing"] = [&](TestWindow&, auto) {
        closingRaised = true;
        return Value();
    };
    window->AddControl(NewControl<DesktopHTMLViewer>("Viewer"));
    // _RuntimeFinalise closes a window that is still open, raises its Closing and removes it from
    // the list.
    _RuntimeFinalise();
    EXPECT_TRUE(closingRaised);
    EXPECT_TRUE(window->IsClosed());
    EXPECT_TRUE(WindowList::All().empty());
}

// A run whose toolkit the framework has not initialised yet.
class BeforeToolkitInitialisation : public DesktopRun {
protected:
    // This calls RunFixture's SetUp directly, passing over DesktopRun's own, so the test starts
    // with the toolkit not yet initialised.
    void SetUp() override { RunFixture::SetUp(); }
};

// The toolkit makes no native side before it is initialised: it raises, and what asked for one is left with
// nothing half-made; a control can still be made once the toolkit is ready.
TEST_F(BeforeToolkitInitialisation, NativeSidesAreRefusedAndNothingIsHalfMade) {
    auto window = NewWindow();
    // Building without a toolkit throws RuntimeException, leaves the window closed and keeps it
    // out of the list.
    EXPECT_THROW(window->Constructor(), RuntimeException);
    EXPECT_TRUE(window->IsClosed());
    EXPECT_TRUE(WindowList::All().empty());

    struct Case {
        char const* control;
        Ref<DesktopControl> made;
        std::function<std::size_t()> peers;
    };
    // Both controls are made through their records but not constructed yet, so the same objects
    // can be constructed again after initialisation.
    Case const cases[] = {
        {"viewer", ClassCast<DesktopControl>(DesktopHTMLViewer::Record().New()),
         [this] { return Toolkit().WebViews().size(); }},
        {"text area", ClassCast<DesktopControl>(DesktopTextArea::Record().New()),
         [this] { return Toolkit().TextViews().size(); }},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.control);
        // Each failed construction leaves no peer in the matching toolkit list.
        EXPECT_THROW(c.made->Constructor(), RuntimeException);
        EXPECT_EQ(c.peers(), 0u);
    }
    EXPECT_TRUE(Toolkit().Windows().empty());

    // After initialisation, constructing the same control objects makes exactly one peer each.
    _RunFrameworkInitialization(nullptr);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.control);
        c.made->Constructor();
        EXPECT_EQ(c.peers(), 1u) << "made once the toolkit is ready";
    }
}

// Full screen is the program's choice: whatever takes it away from outside, the window asks for it again,
// and only while the program keeps it on.
TEST_F(WindowTest, AWindowKeptFullScreenGoesBackWhenItIsTakenAway) {
    auto window = OpenWindow();
    auto& native = *Toolkit().Windows().at(0);
    struct Case {
        char const* what;
        std::function<void()> raise;
    };
    Case const cases[] = {
        {"full screen taken away", [&] { native.RaiseLeftFullScreen(); }},
        {"maximized", [&] { native.RaiseMaximized(); }},
    };
    // The first pass keeps full screen on and the second turns it off. The log is cleared before
    // each case, so the SetFullScreen(false) from switching over is not counted.
    for (bool const kept : {true, false}) {
        window->SetFullScreen(kept);
        for (auto const& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (kept ? ", kept full screen" : ", not full screen"));
            Toolkit().ClearLog();
            c.raise();
            // When full screen is kept, leaving it or being maximized from outside makes the
            // window ask for it again; when it is off, nothing is sent.
            EXPECT_EQ(Toolkit().Logged("window1.SetFullScreen(true)"), kept);
            EXPECT_FALSE(Toolkit().Logged("window1.SetFullScreen(false)"));
            EXPECT_EQ(native.fullScreen, kept);
            EXPECT_EQ(window->FullScreen(), kept) << "the setting is the program's";
        }
    }
}

// A control that lies wholly outside the content area takes no focus, by Tab or by the program, while its
// AllowTabStop stays as it was set; brought back into the area, it takes the focus again.
TEST_F(WindowTest, AControlWhollyOutsideTheContentAreaTakesNoFocus) {
    auto window = NewWindow();
    window->SetWidth(300);
    window->SetHeight(200);
    window->Constructor();
    auto viewer = NewControl<DesktopHTMLViewer>("Viewer");
    window->AddControl(viewer);
    // The viewer fills the 300x200 content area, so it can always take the focus.
    viewer->SetWidth(300);
    viewer->SetHeight(200);
    auto area = NewControl<DesktopTextArea>("Area");
    area->SetTabIndex(1);
    window->AddControl(area);
    auto& native = *Toolkit().TextViews().at(0);
    struct Case {
        char const* place;
        toolkit::Rect frame;
        bool takesFocus;
    };
    // The content area is 300x200. "Touching the top" spans -100 to 0 and overlaps nothing, while
    // "one row in" spans -99 to 1 and overlaps one row. "Right" starts exactly at 300, and "across
    // the corner" overlaps a 50x50 square.
    Case const cases[] = {
        {"above", {0, -112, 100, 100}, false},
        {"left", {-100, 0, 100, 100}, false},
        {"right", {300, 0, 100, 100}, false},
        {"below", {0, 200, 100, 100}, false},
        {"touching the top", {0, -100, 100, 100}, false},
        {"one row in", {0, -99, 100, 100}, true},
        {"across the corner", {250, 150, 100, 100}, true},
        {"inside", {10, 10, 50, 50}, true},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.place);
        area->SetLeft(c.frame.left);
        area->SetTop(c.frame.top);
        area->SetWidth(c.frame.width);
        area->SetHeight(c.frame.height);
        // The viewer takes the focus first so that the area's GrabFocus below is logged fresh.
        viewer->SetFocus();
        EXPECT_EQ(native.focusable, c.takesFocus);
        // Whether the area takes a tab stop depends on where it lies, while AllowTabStop keeps the
        // value it was set to.
        EXPECT_EQ(area->_TakesTabStop(), c.takesFocus);
        EXPECT_TRUE(area->AllowTabStop());
        Toolkit().ClearLog();
        area->SetFocus();
        EXPECT_EQ(Toolkit().Logged("textview1.GrabFocus()"), c.takesFocus);
        Toolkit().ClearLog();
        viewer->SetFocus();
        // FocusNext from the viewer (tab 0) goes to the area (tab 1) only when the area lies
        // inside the content.
        window->FocusNext();
        EXPECT_EQ(Toolkit().Logged("textview1.GrabFocus()"), c.takesFocus) << "by Tab";
    }

    // The window growing over a control brings it into the area.
    area->SetLeft(0);
    // A top of 250 lies below the 200-high content. Growing the window to 400 brings it inside
    // without moving the area.
    area->SetTop(250);
    ASSERT_FALSE(native.focusable);
    window->SetHeight(400);
    EXPECT_TRUE(native.focusable);
}

} // namespace
} // namespace desktop_tests
