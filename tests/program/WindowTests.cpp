/*
 * Tests the display window class Window1: its runtime record, the accessor ::Window1() that builds
 * and keeps one window, the Layout step, and the Opening, Minimized, contextual menu, resize and
 * move handlers. Each test runs on the ProgramRun fixture. It usually gives the page text through
 * UsePage and starts the application before it makes the window. It then checks effects both on
 * the framework window and on the RecordingWindow that the recording toolkit made for it.
 * ScopedFailPoint makes one chosen step throw, so a test can see which earlier steps took effect
 * and which later ones did not. Unbuilt windows come straight from the record's New, so a handler
 * can be called on a window the accessor does not keep.
 */
#include "ProgramFixture.h"
#include "app/App.h"
#include "desktop/ColorGroup.h"
#include "desktop/FailPoints.h"
#include "desktop/WindowList.h"
#include "runtime/Cast.h"
#include "runtime/EventQuery.h"
#include "window/Window1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace framework;
using testing_support::ProgramRun;
using testing_support::RecordingWindow;

namespace {

// Adds to ProgramRun the ways of getting the built display window, a window that was never built,
// and the one native window the recording toolkit holds.
class DisplayWindow : public ProgramRun {
protected:
    // The application started and the display window built, as at the end of start-up.
    Ref<dorvo::Window1> Open() {
        // The page text comes first so that building the window reads no file, and the application
        // must be started before the accessor is called.
        UsePage("<p>page</p>");
        StartApplication();
        // The accessor builds the window on its first call and returns the kept one afterwards, as
        // the accessor tests check.
        return ::Window1();
    }

    // A window made but not built: what a handler sees when it is called on its own.
    static Ref<dorvo::Window1> Unbuilt() { return ClassCast<dorvo::Window1>(dorvo::Window1::Record().New()); }

    RecordingWindow& NativeWindow() {
        // Expects exactly one native window; at(0) still throws if the list is empty, so a failed
        // expectation never reads past the list.
        EXPECT_EQ(Toolkit().Windows().size(), 1u);
        return *Toolkit().Windows().at(0);
    }
};

// Collects the operation names in record order, so whole sequences can be compared at once.
std::vector<std::string> Names(std::span<Operation const> operations) {
    std::vector<std::string> names;
    for (auto const& operation : operations)
        names.emplace_back(operation.name);
    return names;
}

TEST_F(DisplayWindow, TheRecordHoldsTheOperationsMembersHandlersAndAttributeInOrder) {
    auto const& record = dorvo::Window1::Record();
    EXPECT_EQ(record.Name(), "Window1.Window1");
    EXPECT_EQ(record.Base(), &DesktopWindow::Record());
    auto const names = Names(record.Operations());
    // The count is 56: the 31 operations inherited from DesktopWindow come first, then the 25 this
    // class adds.
    ASSERT_EQ(names.size(), 56u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 31),
              Names(DesktopWindow::Record().Operations()));
    EXPECT_EQ(names[0], "AcceptFileDrop");
    EXPECT_EQ(names[30], "__New");
    EXPECT_EQ(std::vector<std::string>(names.begin() + 31, names.end()),
              (std::vector<std::string>{"Layout",
                                        "CreateControls",
                                        "_CreateControls0",
                                        "HTMLViewer1",
                                        "TextArea1",
                                        "HTMLViewer1_Opening",
                                        "HTMLViewer1_FocusReceived",
                                        "HelpMenu",
                                        "EditMenu",
                                        "EditSelectAll",
                                        "EditSeparator2",
                                        "EditClear",
                                        "EditPaste",
                                        "EditCopy",
                                        "EditCut",
                                        "EditSeparator1",
                                        "EditUndo",
                                        "FileMenu",
                                        "FileQuit",
                                        "Event_Opening",
                                        "Event_Minimized",
                                        "Event_Resizing",
                                        "Event_Resized",
                                        "Event_Moved",
                                        "Event_ConstructContextualMenu"}));

    auto const members = record.Members();
    // The count is 61: 35 inherited members, 25 public members for the added operations at indices
    // 35 to 59, and the private IsEventImplemented at 60, which has no slot.
    ASSERT_EQ(members.size(), 61u);
    ASSERT_EQ(DesktopWindow::Record().Members().size(), 35u);
    for (std::size_t i = 0; i < 35; ++i)
        EXPECT_EQ(members[i].name, DesktopWindow::Record().Members()[i].name);
    for (std::size_t i = 35; i < 60; ++i) {
        // Member i maps to operation i - 4 because the base has 35 members but only 31 operations;
        // member 35 is operation 31, Layout.
        EXPECT_EQ(members[i].name, names[i - 4]);
        EXPECT_EQ(members[i].slot, i - 4);
        EXPECT_EQ(members[i].visibility, Visibility::Public);
        // Only _CreateControls0 is hidden. It is member 37 (operation 33, the third one added),
        // and it carries the Hidden attribute checked below.
        EXPECT_EQ(members[i].hidden, members[i].name == "_CreateControls0") << members[i].name;
    }
    EXPECT_EQ(members[37].attributes.size(), 1u);
    EXPECT_EQ(members[37].attributes.at(0).name, "Hidden");
    EXPECT_EQ(members[60].name, "IsEventImplemented");
    EXPECT_EQ(members[60].visibility, Visibility::Private);
    EXPECT_FALSE(members[60].slot);

    std::vector<std::string> bound;
    // Counts only the slots that have a handler bound; the table keeps the base's size, so the
    // window fills existing slots rather than adding new ones.
    for (auto const& slot : record.Handlers()) {
        if (slot.handler)
            bound.emplace_back(slot.event);
    }
    EXPECT_EQ(bound.size(), 8u);
    for (auto event : {"Layout", "CreateControls", "Opening", "Minimized", "Resizing", "Resized", "Moved",
                       "ConstructContextualMenu"})
        EXPECT_NE(record.HandlerFor(event), nullptr) << event;
    EXPECT_EQ(record.Handlers().size(), DesktopWindow::Record().Handlers().size());
    EXPECT_EQ(record.AttributeValue("DefaultEvent"), "Opening");
}

TEST_F(DisplayWindow, IsEventImplementedAsksWithTheShortNameAndAnswersForTheBoundEvents) {
    auto window = Unbuilt();
    auto ask = [&](char const* event) {
        // The event is passed by its short name, with no class prefix.
        Value const args[] = {std::string(event)};
        return std::get<bool>(dorvo::Window1::Record().Invoke(*window, "IsEventImplemented", args));
    };
    EXPECT_TRUE(ask("Opening"));
    EXPECT_TRUE(ask("Minimized"));
    EXPECT_FALSE(ask("Activated"));
    EXPECT_FALSE(ask("NoSuchEvent"));
    EXPECT_TRUE(_RuntimeIsEventHandled(window.get(), "Window1", "Opening", true));
    // The record's full name gives false, so the runtime query expects the short class name.
    EXPECT_FALSE(_RuntimeIsEventHandled(window.get(), "Window1.Window1", "Opening", true));
}

TEST_F(DisplayWindow, TheAccessorGivesTheSameWindowAndBuildsItOnce) {
    auto first = Open();
    auto second = ::Window1();
    EXPECT_EQ(first, second);
    // A single CreateWindow entry in the log shows that the second accessor call built nothing.
    EXPECT_EQ(Toolkit().EntriesStartingWith("toolkit.CreateWindow").size(), 1u);
    EXPECT_EQ(WindowList::All().size(), 1u);
}

TEST_F(DisplayWindow, OnceTheWindowIsClosedTheAccessorMakesANewOne) {
    auto first = Open();
    first->Close();
    // Once the kept window is closed, the accessor builds a second one, and CreateWindow is logged
    // twice.
    auto second = ::Window1();
    EXPECT_NE(first, second);
    EXPECT_FALSE(second->IsClosed());
    EXPECT_EQ(Toolkit().EntriesStartingWith("toolkit.CreateWindow").size(), 2u);
}

TEST_F(DisplayWindow, AConstructorThatRaisesGivesNoWindowAndKeepsNone) {
    UsePage("<p>page</p>");
    StartApplication();
    {
        // Makes a control constructor throw while the window is being built; the fail point is
        // removed when this block ends.
        ScopedFailPoint failing(fail::ControlConstructor, IOException("no control"));
        EXPECT_THROW(::Window1(), IOException);
    }
    // After the failure, neither the window list nor the toolkit keeps a window, native window or
    // web view.
    EXPECT_TRUE(WindowList::All().empty());
    EXPECT_TRUE(Toolkit().Windows().empty()) << "the native window is gone too";
    EXPECT_TRUE(Toolkit().WebViews().empty());
}

TEST_F(DisplayWindow, OpensFullScreenWithoutAMenuBarOfItsOwnWhileTheApplicationKeepsItsBar) {
    auto window = Open();
    EXPECT_TRUE(window->FullScreen());
    // The window has no menu bar of its own, while the application keeps the main menu bar, which
    // the toolkit holds as its application bar.
    EXPECT_FALSE(window->MenuBar());
    EXPECT_EQ(::App()->MenuBar(), ::MainMenuBar());
    EXPECT_EQ(window->Title(), "Dorvo Display");
    EXPECT_EQ(window->Width() > 0, true);

    auto& native = NativeWindow();
    EXPECT_TRUE(native.fullScreen);
    EXPECT_FALSE(native.menuBar);
    EXPECT_TRUE(native.visible);
    EXPECT_EQ(native.title, "Dorvo Display");
    // The ASSERT stops the test before the optional bar is read if no application bar was set.
    ASSERT_TRUE(Toolkit().applicationMenuBar);
    EXPECT_EQ(Toolkit().applicationMenuBar->children.size(), 3u);
    // Shown only once it is in full screen, so it never appears at its list's size first.
    EXPECT_LT(*Toolkit().Find("window1.SetFullScreen(true)"), *Toolkit().Find("window1.Show()"));
}

TEST_F(DisplayWindow, LayoutSharesTheApplicationsMenuBarAndGivesAWhiteBackground) {
    UsePage("<p>page</p>");
    StartApplication();
    auto window = Unbuilt();
    // Only Layout runs here, so the window is not yet full screen and keeps its laid-out size of
    // 756 by 636.
    window->Layout();
    EXPECT_EQ(window->MenuBar(), ::App()->MenuBar()) << "one object, not two copies";
    ASSERT_TRUE(window->BackgroundColor());
    // A colour object holding white is set, yet HasBackgroundColor stays false.
    EXPECT_EQ(window->BackgroundColor()->Value(), Color(0xFFFFFF));
    EXPECT_FALSE(window->HasBackgroundColor());
    EXPECT_FALSE(window->FullScreen());
    EXPECT_EQ(window->Width(), 756);
    EXPECT_EQ(window->Height(), 636);
}

// What a Layout that fails at each step has done and not done.
TEST_F(DisplayWindow, LayoutStopsAtItsFirstFailure) {
    struct Case {
        char const* name;
        FailPoint& point;
        bool backgroundSet;
        bool menuBarSet;
    };
    // The cases follow Layout's order: colour group, background, menu item, menu bar, settings
    // list. The flags say which earlier steps already took effect, so a failure at the menu item
    // still leaves the background set.
    Case const cases[] = {
        {"making the colour group", fail::ColorGroupConstructor, false, false},
        {"setting the background colour", fail::WindowSetBackgroundColor, false, false},
        {"making the menu bar", fail::MenuItemConstructor, true, false},
        {"setting the menu bar", fail::WindowSetMenuBar, true, false},
        {"applying the settings list", fail::ApplySettingsList, true, true},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the kept main menu bar, so every case that gets as far as the menu bar builds it
        // anew rather than reusing one from an earlier case.
        dorvo::MainMenuBar::_implicitInstance = nullptr;
        auto window = Unbuilt();
        {
            ScopedFailPoint failing(c.point, IOException(c.name));
            EXPECT_THROW(window->Layout(), IOException);
        }
        EXPECT_EQ(static_cast<bool>(window->BackgroundColor()), c.backgroundSet);
        EXPECT_EQ(static_cast<bool>(window->MenuBar()), c.menuBarSet);
        EXPECT_NE(window->Title(), "Dorvo Display") << "the settings list was not applied";
    }
}

// Opening and Minimized act on the window the accessor gives; when the accessor raises, the handler passes
// the exception on and has changed nothing.
TEST_F(DisplayWindow, WhenTheAccessorFailsAHandlerPassesItOnAndTouchesNothing) {
    struct Case {
        char const* name;
        void (*handle)(dorvo::Window1&);
    };
    Case const cases[] = {
        {"Opening", [](dorvo::Window1& window) { window.Event_Opening(); }},
        {"Minimized", [](dorvo::Window1& window) { window.Event_Minimized(); }},
    };
    UsePage("<p>page</p>");
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = Unbuilt();
        // The menu bar is set first, so the check after the throw shows the handler did not remove
        // it.
        window->SetMenuBar(::MainMenuBar());
        {
            // No window is kept, so the accessor makes one, and that fails.
            ScopedFailPoint failing(fail::WindowConstructor, NilObjectException("no window"));
            EXPECT_THROW(c.handle(*window), NilObjectException);
        }
        EXPECT_FALSE(window->FullScreen());
        EXPECT_EQ(window->MenuBar(), ::MainMenuBar());
        EXPECT_FALSE(window->IsClosed());
        EXPECT_TRUE(WindowList::All().empty());
    }
}

// A window that receives Opening or Minimized without being the display window: full screen and closing
// go to the display window, while Opening takes the menu bar of the window that received it only.
TEST_F(DisplayWindow, TheHandlersActOnTheWindowTheAccessorGives) {
    auto display = Open();
    // Undoes what Opening did to the display window, so the handler's effect on it can be seen.
    display->SetFullScreen(false);
    display->SetMenuBar(::MainMenuBar());
    auto other = Unbuilt();
    other->SetMenuBar(::MainMenuBar());

    // Sets full screen on the display window but removes the menu bar only from the window that
    // received the event.
    other->Event_Opening();
    EXPECT_TRUE(display->FullScreen());
    EXPECT_FALSE(other->FullScreen());
    EXPECT_EQ(display->MenuBar(), ::MainMenuBar());
    EXPECT_FALSE(other->MenuBar());

    // Closes the display window, not the receiving window, which leaves the window list empty.
    other->Event_Minimized();
    EXPECT_TRUE(display->IsClosed());
    EXPECT_FALSE(other->IsClosed());
    EXPECT_TRUE(WindowList::All().empty());
}

TEST_F(DisplayWindow, OpeningStopsAtItsFirstFailure) {
    auto window = Open();
    struct Case {
        char const* name;
        FailPoint& point;
        bool fullScreen;
        bool keepsMenuBar;
    };
    // Full screen is set before the menu bar is removed. A failure at the first step leaves both
    // as they were; a failure at the second leaves full screen on.
    Case const cases[] = {
        {"setting full screen", fail::WindowSetFullScreen, false, true},
        {"removing the menu bar", fail::WindowSetMenuBar, true, true},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the state Opening changes, since the previous case left it
        // half done.
        window->SetFullScreen(false);
        window->SetMenuBar(::MainMenuBar());
        ScopedFailPoint failing(c.point, IOException(c.name));
        EXPECT_THROW(window->Event_Opening(), IOException);
        EXPECT_EQ(window->FullScreen(), c.fullScreen);
        EXPECT_EQ(window->MenuBar() == ::MainMenuBar(), c.keepsMenuBar);
    }
}

TEST_F(DisplayWindow, MinimizingClosesTheWindowAndEndsTheApplication) {
    auto window = Open();
    // The minimize report is queued as a toolkit step, so it runs inside the event loop that
    // _RuntimeRun starts.
    Toolkit().Queue([&] { NativeWindow().RaiseMinimized(); });
    framework::_RuntimeRun();
    EXPECT_TRUE(window->IsClosed());
    EXPECT_TRUE(WindowList::All().empty());
    EXPECT_TRUE(Toolkit().Windows().empty()) << "the native window is destroyed";
    // The run ends by Quit, not by running out of queued steps.
    EXPECT_TRUE(Toolkit().Logged("toolkit.Run ended by Quit"));
    EXPECT_EQ(_RuntimeExit(), kExitNormal);
}

TEST_F(DisplayWindow, AMinimizedHandlerThatFailsToCloseIsReportedAndTheWindowStays) {
    auto window = Open();
    ScopedFailPoint failing(fail::WindowClose, IOException("cannot close"));
    ::testing::internal::CaptureStderr();
    // Raised directly, outside a run; the exception from Close is reported on standard error,
    // naming the event and the class.
    NativeWindow().RaiseMinimized();
    auto const report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("unhandled IOException in the Minimized event of Window1: cannot close"),
              std::string::npos)
        << report;
    EXPECT_FALSE(window->IsClosed());
    // The unhandled exception is kept in the exit code.
    EXPECT_EQ(_RuntimeExit(), kExitAfterUnhandledException);
}

TEST_F(DisplayWindow, AContextualMenuRequestAddsNothingAndIsAnsweredFalse) {
    auto window = Open();
    auto item = ClassCast<DesktopMenuItem>(DesktopMenuItem::Record().New());
    item->Constructor();
    // The origin, negative coordinates and a large x all answer false and leave the item empty.
    for (auto [x, y] : {std::pair<std::int64_t, std::int64_t>{0, 0}, {-5, 7}, {100000, 3}}) {
        EXPECT_FALSE(window->Event_ConstructContextualMenu(item, x, y));
        EXPECT_EQ(item->Count(), 0);
    }
    // The request coming from the native window does not throw, and the exit code stays normal.
    EXPECT_NO_THROW(NativeWindow().RaiseContextMenu(10, 10));
    EXPECT_EQ(_RuntimeExit(), kExitNormal);
}

TEST_F(DisplayWindow, ResizingAndMovingChangeNothingOfTheWindowsState) {
    auto window = Open();
    // RaiseResize sends Resizing and then Resized; neither those nor Moved undo what Opening set.
    NativeWindow().RaiseResize({1000, 700});
    NativeWindow().RaiseMoved(20, 30);
    EXPECT_TRUE(window->FullScreen());
    EXPECT_FALSE(window->MenuBar());
    EXPECT_EQ(window->Title(), "Dorvo Display");
    EXPECT_FALSE(window->IsClosed());
    EXPECT_EQ(_RuntimeExit(), kExitNormal);
}

} // namespace
