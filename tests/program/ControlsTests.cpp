/*
 * Checks Window1 of the program under test, run through ProgramRun with a recording toolkit. It
 * covers which controls the window makes and in what order, the menu and event bindings on its
 * HTML viewer, and how opening the viewer loads the page through a temporary item. It also covers
 * how far CreateControls and HTMLViewer1_Opening get when a step fails, and the text area's fixed
 * place and colours. Each test opens the application through the fixture, then reads the recording
 * web and text views the toolkit made for it. ScopedFailPoint makes file, toolkit and lookup steps
 * raise or give nil on demand.
 */
#include "ProgramFixture.h"
#include "ScratchFolder.h"
#include "app/App.h"
#include "desktop/ColorGroup.h"
#include "desktop/FailPoints.h"
#include "io/FailPoints.h"
#include "runtime/Cast.h"
#include "window/Window1.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

using namespace framework;
using framework::toolkit::EditingCommand;
using framework::toolkit::Rect;
using framework::toolkit::Rgba;
using testing_support::ProgramRun;

namespace {

class WindowControls : public ProgramRun {
protected:
    // Sets the page before starting the application, so the first opening of the viewer loads it,
    // then returns the global Window1.
    Ref<dorvo::Window1> Open(std::string_view page = "<p>page</p>") {
        UsePage(page);
        StartApplication();
        return ::Window1();
    }
    // The first recorded web view; at throws std::out_of_range if the toolkit made none.
    testing_support::RecordingWebView& NativeViewer() { return *Toolkit().WebViews().at(0); }
    testing_support::RecordingTextView& NativeTextArea() { return *Toolkit().TextViews().at(0); }
};

TEST_F(WindowControls, TheWindowHoldsTheViewerThenTheTextArea) {
    auto window = Open();
    ASSERT_EQ(window->ControlCount(), 2);
    EXPECT_EQ(window->Control(0)->Name(), "HTMLViewer1");
    EXPECT_EQ(&window->Control(0)->GetClass(), &DesktopHTMLViewer::Record());
    EXPECT_EQ(window->Control(1)->Name(), "TextArea1");
    EXPECT_EQ(&window->Control(1)->GetClass(), &DesktopTextArea::Record());
    EXPECT_EQ(window->HTMLViewer1(), window->Control(0));
    EXPECT_EQ(window->TextArea1(), window->Control(1));
}

TEST_F(WindowControls, TheViewerCarriesExactlyTheSevenBindings) {
    auto window = Open();
    auto viewer = window->HTMLViewer1();
    struct MenuBinding {
        char const* item;
        Routine action;
    };
    // These five menu bindings plus the two event handlers checked below make the seven.
    MenuBinding const bindings[] = {
        {"EditClear", CallMember<&DesktopHTMLViewer::_EditClear_Action>},
        {"EditCopy", CallMember<&DesktopHTMLViewer::_EditCopy_Action>},
        {"EditCut", CallMember<&DesktopHTMLViewer::_EditCut_Action>},
        {"EditPaste", CallMember<&DesktopHTMLViewer::_EditPaste_Action>},
        {"EditSelectAll", CallMember<&DesktopHTMLViewer::_EditSelectAll_Action>},
    };
    for (auto const& binding : bindings) {
        SCOPED_TRACE(binding.item);
        EXPECT_EQ(viewer->_MenuHandler(binding.item), binding.action);
        auto const commandsBefore = NativeViewer().editingCommands.size();
        // Each action returns false, leaving the command for the framework to carry out, and adds
        // no editing command of its own.
        EXPECT_FALSE(viewer->_HandleMenuCommand(binding.item))
            << "the action leaves the command to the framework";
        EXPECT_EQ(NativeViewer().editingCommands.size(), commandsBefore)
            << "the action itself changes nothing";
    }
    // Menu items without a binding, including EditUndo, which the framework still handles, answer
    // no handler; the text area has none for EditCopy either.
    for (auto item : {"EditUndo", "FileQuit", "EditSeparator1", "HelpMenu"})
        EXPECT_FALSE(viewer->_MenuHandler(item)) << item;
    EXPECT_FALSE(window->TextArea1()->_MenuHandler("EditCopy"));

    for (std::int64_t event = 0; event < static_cast<std::int64_t>(kControlEventCount); ++event) {
        SCOPED_TRACE(event);
        auto handler = viewer->_EventHandler(event);
        // Only events 2 and 10 have handlers, entering HTMLViewer1_Opening and
        // HTMLViewer1_FocusReceived on the window; every other event has none on the viewer or the
        // text area.
        if (event != 2 && event != 10) {
            EXPECT_FALSE(handler);
            EXPECT_FALSE(window->TextArea1()->_EventHandler(event));
            continue;
        }
        ASSERT_TRUE(handler);
        EXPECT_EQ(handler->Signature(), "( DesktopHTMLViewer )");
        EXPECT_EQ(handler->GetPurpose(), Delegate::Purpose::EventHandler);
        // The handler's target is the window, whose methods do the handling, not the viewer that
        // raises the event.
        EXPECT_EQ(handler->Target(), window);
        EXPECT_EQ(handler->Entry(), event == 2 ? CallMember<&dorvo::Window1::HTMLViewer1_Opening>
                                               : CallMember<&dorvo::Window1::HTMLViewer1_FocusReceived>);
    }
}

// Points TMPDIR, where temporary items are made, at a folder of the test's own for the life of the object.
class TemporaryItemsIn {
public:
    explicit TemporaryItemsIn(std::filesystem::path const& folder) {
        // The previous value, or its absence, is kept so the destructor can put TMPDIR back as it
        // was.
        if (char const* previous = std::getenv("TMPDIR"))
            m_previous = previous;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryItemsIn() {
        if (m_previous)
            ::setenv("TMPDIR", m_previous->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    // Copying is refused so that only one object restores TMPDIR.
    TemporaryItemsIn(TemporaryItemsIn const&) = delete;
    TemporaryItemsIn& operator=(TemporaryItemsIn const&) = delete;

private:
    std::optional<std::string> m_previous;
};

std::size_t FilesUnder(std::filesystem::path const& folder) {
    std::size_t count = 0;
    // Counts regular files at any depth; directories are not counted.
    for (auto const& entry : std::filesystem::recursive_directory_iterator(folder))
        count += entry.is_regular_file() ? 1 : 0;
    return count;
}

TEST_F(WindowControls, OpeningLoadsThePageIntoTheWindowsViewerWhicheverViewerRaisedIt) {
    testing_support::ScratchFolder temporary;
    TemporaryItemsIn items(temporary.Path());
    // Opening with the page loads it once, and the two calls below add one load each.
    auto window = Open("<p>the page</p>");
    ASSERT_EQ(NativeViewer().loads.size(), 1u);
    auto other = ClassCast<DesktopHTMLViewer>(DesktopHTMLViewer::Record().New());
    // Another viewer, then nil, is passed as the sender; both still load into the window's own
    // viewer.
    window->HTMLViewer1_Opening(other);
    window->HTMLViewer1_Opening(nullptr);
    ASSERT_EQ(NativeViewer().loads.size(), 3u);
    std::set<std::string> basePaths;
    for (auto const& load : NativeViewer().loads) {
        EXPECT_EQ(*load.html, "<p>the page</p>");
        EXPECT_TRUE(load.basePath.starts_with("/")) << load.basePath;
        basePaths.insert(load.basePath);
    }
    // Three distinct absolute base paths and three files under the test's TMPDIR show one
    // temporary item per load.
    EXPECT_EQ(basePaths.size(), 3u) << "each load gets a temporary item of its own";
    EXPECT_EQ(FilesUnder(temporary.Path()), 3u) << "and no other temporary item is made";
}

TEST_F(WindowControls, AnEmptyPageIsStillLoaded) {
    Open("");
    ASSERT_EQ(NativeViewer().loads.size(), 1u);
    EXPECT_EQ(*NativeViewer().loads[0].html, "");
    // Even an empty page gets a non-empty base path.
    EXPECT_FALSE(NativeViewer().loads[0].basePath.empty());
}

TEST_F(WindowControls, ThePageFileIsReadOnceForEveryOpening) {
    // A bundle-shaped folder in the system temporary directory, named by process id so concurrent
    // runs stay apart; the page file sits in Contents/Resources, beside the executable path set
    // below.
    auto const bundle =
        std::filesystem::temp_directory_path() / ("controls-test-" + std::to_string(::getpid()) + ".app");
    std::filesystem::create_directories(bundle / "Contents/MacOS");
    std::filesystem::create_directories(bundle / "Contents/Resources");
    std::ofstream(bundle / "Contents/Resources/dorvo-display ONE.html") << "<h1>from the file</h1>";
    _RuntimeSetExecutablePath((bundle / "Contents/MacOS/dorvo-display").string());
    StartApplication();
    auto window = ::Window1();
    {
        // Armed to raise if the page file is opened as text during the second opening; Fired
        // staying 0 shows it was not.
        ScopedFailPoint noSecondRead(fail::OpenAsTextFile, IOException("read again"));
        window->HTMLViewer1_Opening(window->HTMLViewer1());
        EXPECT_EQ(noSecondRead.Fired(), 0);
    }
    ASSERT_EQ(NativeViewer().loads.size(), 2u);
    EXPECT_EQ(*NativeViewer().loads[0].html, "<h1>from the file</h1>");
    EXPECT_EQ(*NativeViewer().loads[1].html, "<h1>from the file</h1>");
    // Both loads carry the same text, but each has its own base path.
    EXPECT_NE(NativeViewer().loads[0].basePath, NativeViewer().loads[1].basePath);
    std::filesystem::remove_all(bundle);
}

// HTMLViewer1_Opening makes the temporary item first, then finds the window's viewer, then asks the page
// loader, then loads. What it has done when a step fails, with a page file there to read for a loader that
// is asked: a loader never asked leaves `loaded` false and reads nothing.
TEST_F(WindowControls, OpeningTheViewerStopsAtItsFirstFailure) {
    struct Case {
        char const* name;
        FailPoint* raising;     // armed to raise, or none
        FailPoint* givingNil;   // armed to give nil, or none
        bool windowHasNoViewer; // a window whose controls were never made
        char const* raises;
        bool loaderAsked;
    };
    Case const cases[] = {
        {"making the temporary item", &fail::TemporaryFolderItem, nullptr, false, "IOException", false},
        {"a window without the viewer", nullptr, nullptr, true, "NilObjectException", false},
        {"a viewer lookup that finds none", nullptr, &fail::ControlByName, false, "NilObjectException",
         false},
        {"loading the page", &fail::LoadPage, nullptr, false, "IOException", true},
    };
    testing_support::ScratchFolder scratch;
    // An empty file stands at the executable path, with the page in Resources beside it for the
    // loader to find.
    scratch.Write("Dorvo Display.app/Contents/MacOS/dorvo-display", "");
    scratch.Write("Dorvo Display.app/Contents/Resources/dorvo-display ONE.html", "<p>from the file</p>");
    _RuntimeSetExecutablePath((scratch / "Dorvo Display.app/Contents/MacOS/dorvo-display").string());
    StartApplication();
    auto const display = ::Window1();
    ASSERT_EQ(NativeViewer().loads.size(), 1u);

    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before each case so that loaded and permaText show only what this case's call did.
        dorvodisplayONE::loaded = false;
        dorvodisplayONE::permaText.clear();
        auto window =
            c.windowHasNoViewer ? ClassCast<dorvo::Window1>(dorvo::Window1::Record().New()) : display;
        // Optional so each case arms at most one point of each kind, and both disarm when the loop
        // body ends.
        std::optional<ScopedFailPoint> raising;
        if (c.raising)
            raising.emplace(*c.raising, IOException(c.name));
        std::optional<ScopedFailPoint> givingNil;
        if (c.givingNil)
            givingNil.emplace(*c.givingNil, ScopedFailPoint::GiveNil{});
        try {
            window->HTMLViewer1_Opening(nullptr);
            ADD_FAILURE() << "nothing was raised";
        } catch (RuntimeException const& raised) {
            EXPECT_EQ(raised.GetClass().Name(), c.raises) << raised.Message();
        }
        EXPECT_EQ(dorvodisplayONE::loaded, c.loaderAsked);
        // permaText holds the file's text only when the loader was asked, so only the page-loading
        // case sees it.
        EXPECT_TRUE(dorvodisplayONE::permaText == (c.loaderAsked ? "<p>from the file</p>" : ""));
        EXPECT_EQ(NativeViewer().loads.size(), 1u) << "nothing more was loaded";
    }
}

TEST_F(WindowControls, WhenThePageLoaderRaisesNothingIsLoaded) {
    auto window = Open();
    dorvodisplayONE::loaded = false; // the next call looks for the page, and there is no application path
    _RuntimeSetExecutablePath("");
    // With no executable path the page cannot be found, and the call raises NilObjectException
    // before any load.
    EXPECT_THROW(window->HTMLViewer1_Opening(nullptr), NilObjectException);
    EXPECT_EQ(NativeViewer().loads.size(), 1u);
}

// What CreateControls has made when a step fails: the viewer whole (settings list, then its bindings), then
// the text area (white, then black text, then its settings list).
TEST_F(WindowControls, CreatingTheControlsStopsAtItsFirstFailure) {
    struct Case {
        char const* name;
        FailPoint& point;
        int skip;
        std::int64_t controls;
        bool viewerListApplied;
        bool viewerBound;
        bool textAreaBackground;
        bool textAreaTextColor;
        bool textAreaListApplied;
    };
    Case const cases[] = {
        {"making the viewer", fail::ControlConstructor, 0, 0, false, false, false, false, false},
        {"adding the viewer", fail::AddControl, 0, 0, false, false, false, false, false},
        {"applying the viewer's list", fail::ApplySettingsList, 0, 1, false, false, false, false, false},
        {"making the text area", fail::ControlConstructor, 1, 1, true, true, false, false, false},
        {"adding the text area", fail::AddControl, 1, 1, true, true, false, false, false},
        {"giving the text area its background", fail::TextAreaSetColor, 0, 2, true, true, false, false,
         false},
        {"giving the text area its text colour", fail::TextAreaSetColor, 1, 2, true, true, true, false,
         false},
        {"applying the text area's list", fail::ApplySettingsList, 1, 2, true, true, true, true, false},
    };
    UsePage("<p>page</p>");
    // Native sides are made by an initialised toolkit only.
    framework::_RunFrameworkInitialization(nullptr);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window for each case, so nothing an earlier failure left is counted.
        auto window = ClassCast<dorvo::Window1>(dorvo::Window1::Record().New());
        {
            // The skip count picks which use of a shared point fails: ControlConstructor with skip
            // 1 lets the viewer be made and raises on the text area, leaving one control with its
            // list and bindings applied.
            ScopedFailPoint failing(c.point, IOException(c.name), c.skip);
            EXPECT_THROW(window->CreateControls(), IOException);
        }
        ASSERT_EQ(window->ControlCount(), c.controls);
        if (auto viewer = window->HTMLViewer1()) {
            // A width of 756 is used as the mark that the viewer's settings list was applied.
            EXPECT_EQ(viewer->Width() == 756, c.viewerListApplied);
            EXPECT_EQ(static_cast<bool>(viewer->_MenuHandler("EditSelectAll")), c.viewerBound);
            EXPECT_EQ(static_cast<bool>(viewer->_EventHandler(2)), c.viewerBound);
            EXPECT_EQ(static_cast<bool>(viewer->_EventHandler(10)), c.viewerBound);
        }
        auto textArea = window->TextArea1();
        EXPECT_EQ(static_cast<bool>(textArea), c.controls == 2);
        if (textArea) {
            EXPECT_EQ(static_cast<bool>(textArea->BackgroundColor()), c.textAreaBackground);
            EXPECT_EQ(static_cast<bool>(textArea->TextColor()), c.textAreaTextColor);
            // A top of -112 likewise marks the text area's list as applied.
            EXPECT_EQ(textArea->Top() == -112, c.textAreaListApplied);
        }
    }
}

TEST_F(WindowControls, TheTextAreaLiesAboveTheContentAreaWhiteWithBlackText) {
    auto window = Open();
    auto textArea = window->TextArea1();
    ASSERT_TRUE(textArea);
    EXPECT_EQ(textArea->Left(), 0);
    EXPECT_EQ(textArea->Top(), -112);
    EXPECT_EQ(textArea->Width(), 100);
    EXPECT_EQ(textArea->Height(), 100);
    EXPECT_EQ(textArea->BackgroundColor()->Value(), Color(0xFFFFFF));
    EXPECT_EQ(textArea->TextColor()->Value(), Color(0));
    EXPECT_EQ(textArea->Text(), "<p>Hello</p>");

    // After a resize to 1280 by 800 the text area keeps its frame and the viewer grows to fill the
    // whole window.
    Toolkit().Windows().at(0)->RaiseResize({1280, 800});
    EXPECT_EQ(NativeTextArea().frame, (Rect{0, -112, 100, 100}))
        << "locked to the top-left, it stays out of sight";
    EXPECT_EQ(NativeTextArea().backgroundColor, (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(NativeTextArea().textColor, (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(NativeViewer().frame, (Rect{0, 0, 1280, 800})) << "the viewer fills the window";
}

TEST_F(WindowControls, FocusGoesToTheViewerAndItsFocusHandlerChangesNothing) {
    auto window = Open();
    EXPECT_TRUE(NativeViewer().focused) << "the viewer is first in tab order";
    // Losing and regaining focus, and calling the focus handler directly, must not load the page
    // again, so the load count stays 1.
    NativeViewer().RaiseFocusLost();
    NativeViewer().RaiseFocusReceived();
    window->HTMLViewer1_FocusReceived(window->HTMLViewer1());
    EXPECT_EQ(NativeViewer().loads.size(), 1u);
    EXPECT_EQ(_RuntimeExit(), kExitNormal);
}

// The Edit commands reach the page through the framework although the viewer's own actions decline them.
TEST_F(WindowControls, EditCommandsEndInTheWebEnginesOwnEditing) {
    Open();
    // EditUndo has no binding on the viewer, yet it reaches the web engine the same way as the
    // bound commands.
    for (auto [command, expected] :
         {std::pair{"EditSelectAll", EditingCommand::SelectAll}, std::pair{"EditCopy", EditingCommand::Copy},
          std::pair{"EditUndo", EditingCommand::Undo}}) {
        SCOPED_TRACE(command);
        // Each chosen command must leave its own editing command last on the native viewer.
        Toolkit().ChooseMenuCommand(command);
        ASSERT_FALSE(NativeViewer().editingCommands.empty());
        EXPECT_EQ(NativeViewer().editingCommands.back(), expected);
    }
    EXPECT_TRUE(NativeViewer().focused) << "the focus is back on the viewer";
}

TEST_F(WindowControls, QuitEndsTheApplication) {
    Open();
    // Queued so that FileQuit is chosen from inside the running loop; the loop then ends by Quit
    // and every window is closed.
    Toolkit().Queue([&] { Toolkit().ChooseMenuCommand("FileQuit"); });
    _RuntimeRun();
    EXPECT_TRUE(Toolkit().Logged("toolkit.Run ended by Quit"));
    EXPECT_TRUE(Toolkit().Windows().empty());
    EXPECT_EQ(_RuntimeExit(), kExitNormal);
}

} // namespace
