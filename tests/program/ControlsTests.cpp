#include "ProgramFixture.h"
#include "app/App.h"
#include "desktop/ColorGroup.h"
#include "desktop/FailPoints.h"
#include "io/FailPoints.h"
#include "runtime/Cast.h"
#include "window/Window1.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
    Ref<dorvo::Window1> Open(std::string_view page = "<p>page</p>") {
        UsePage(page);
        StartApplication();
        return ::Window1();
    }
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
        EXPECT_FALSE(viewer->_HandleMenuCommand(binding.item))
            << "the action leaves the command to the framework";
        EXPECT_EQ(NativeViewer().editingCommands.size(), commandsBefore)
            << "the action itself changes nothing";
    }
    for (auto item : {"EditUndo", "FileQuit", "EditSeparator1", "HelpMenu"})
        EXPECT_FALSE(viewer->_MenuHandler(item)) << item;
    EXPECT_FALSE(window->TextArea1()->_MenuHandler("EditCopy"));

    for (std::int64_t event = 0; event < static_cast<std::int64_t>(kControlEventCount); ++event) {
        SCOPED_TRACE(event);
        auto handler = viewer->_EventHandler(event);
        if (event != 2 && event != 10) {
            EXPECT_FALSE(handler);
            EXPECT_FALSE(window->TextArea1()->_EventHandler(event));
            continue;
        }
        ASSERT_TRUE(handler);
        EXPECT_EQ(handler->Signature(), "( DesktopHTMLViewer )");
        EXPECT_EQ(handler->Flag(), 1);
        EXPECT_EQ(handler->Target(), window);
        EXPECT_EQ(handler->Entry(), event == 2 ? CallMember<&dorvo::Window1::HTMLViewer1_Opening>
                                               : CallMember<&dorvo::Window1::HTMLViewer1_FocusReceived>);
    }
}

TEST_F(WindowControls, OpeningLoadsThePageIntoTheWindowsViewerWhicheverViewerRaisedIt) {
    auto window = Open("<p>the page</p>");
    ASSERT_EQ(NativeViewer().loads.size(), 1u);
    auto other = ClassCast<DesktopHTMLViewer>(DesktopHTMLViewer::Record().New());
    window->HTMLViewer1_Opening(other);
    window->HTMLViewer1_Opening(nullptr);
    ASSERT_EQ(NativeViewer().loads.size(), 3u);
    std::set<std::string> basePaths;
    for (auto const& load : NativeViewer().loads) {
        EXPECT_EQ(*load.html, "<p>the page</p>");
        EXPECT_TRUE(load.basePath.starts_with("/")) << load.basePath;
        basePaths.insert(load.basePath);
    }
    EXPECT_EQ(basePaths.size(), 3u) << "each load gets a temporary item of its own";
}

TEST_F(WindowControls, AnEmptyPageIsStillLoaded) {
    Open("");
    ASSERT_EQ(NativeViewer().loads.size(), 1u);
    EXPECT_EQ(*NativeViewer().loads[0].html, "");
    EXPECT_FALSE(NativeViewer().loads[0].basePath.empty());
}

TEST_F(WindowControls, ThePageFileIsReadOnceForEveryOpening) {
    auto const bundle =
        std::filesystem::temp_directory_path() / ("controls-test-" + std::to_string(::getpid()) + ".app");
    std::filesystem::create_directories(bundle / "Contents/MacOS");
    std::filesystem::create_directories(bundle / "Contents/Resources");
    std::ofstream(bundle / "Contents/Resources/dorvo-display ONE.html") << "<h1>from the file</h1>";
    _RuntimeSetExecutablePath((bundle / "Contents/MacOS/dorvo-display").string());
    StartApplication();
    auto window = ::Window1();
    {
        ScopedFailPoint noSecondRead(fail::OpenAsTextFile, IOException("read again"));
        window->HTMLViewer1_Opening(window->HTMLViewer1());
        EXPECT_EQ(noSecondRead.Fired(), 0);
    }
    ASSERT_EQ(NativeViewer().loads.size(), 2u);
    EXPECT_EQ(*NativeViewer().loads[0].html, "<h1>from the file</h1>");
    EXPECT_EQ(*NativeViewer().loads[1].html, "<h1>from the file</h1>");
    EXPECT_NE(NativeViewer().loads[0].basePath, NativeViewer().loads[1].basePath);
    std::filesystem::remove_all(bundle);
}

TEST_F(WindowControls, WhenThePageLoaderRaisesNothingIsLoaded) {
    auto window = Open();
    dorvodisplayONE::loaded = false; // the next call looks for the page, and there is no application path
    _RuntimeSetExecutablePath("");
    EXPECT_THROW(window->HTMLViewer1_Opening(nullptr), NilObjectException);
    EXPECT_EQ(NativeViewer().loads.size(), 1u);
}

TEST_F(WindowControls, AFailureHalfwayLeavesWhatWasMadeBeforeIt) {
    UsePage("<p>page</p>");
    // Native sides are made by an initialised toolkit only.
    framework::_RunFrameworkInitialization(nullptr);
    auto window = ClassCast<dorvo::Window1>(dorvo::Window1::Record().New());
    {
        // The second control made is the text area.
        ScopedFailPoint failing(fail::ControlConstructor, IOException("no text area"), 1);
        EXPECT_THROW(window->CreateControls(), IOException);
    }
    ASSERT_EQ(window->ControlCount(), 1);
    auto viewer = window->HTMLViewer1();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->Width(), 756) << "its settings list was applied";
    EXPECT_TRUE(viewer->_MenuHandler("EditSelectAll"));
    EXPECT_TRUE(viewer->_EventHandler(2));
    EXPECT_TRUE(viewer->_EventHandler(10));
    EXPECT_FALSE(window->TextArea1());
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
    NativeViewer().RaiseFocusLost();
    NativeViewer().RaiseFocusReceived();
    window->HTMLViewer1_FocusReceived(window->HTMLViewer1());
    EXPECT_EQ(NativeViewer().loads.size(), 1u);
    EXPECT_EQ(_RuntimeExit(), kExitNormal);
}

// The Edit commands reach the page through the framework although the viewer's own actions decline them.
TEST_F(WindowControls, EditCommandsEndInTheWebEnginesOwnEditing) {
    Open();
    for (auto [command, expected] :
         {std::pair{"EditSelectAll", EditingCommand::SelectAll}, std::pair{"EditCopy", EditingCommand::Copy},
          std::pair{"EditUndo", EditingCommand::Undo}}) {
        SCOPED_TRACE(command);
        Toolkit().ChooseMenuCommand(command);
        ASSERT_FALSE(NativeViewer().editingCommands.empty());
        EXPECT_EQ(NativeViewer().editingCommands.back(), expected);
    }
    EXPECT_TRUE(NativeViewer().focused) << "the focus is back on the viewer";
}

TEST_F(WindowControls, QuitEndsTheApplication) {
    Open();
    Toolkit().Queue([&] { Toolkit().ChooseMenuCommand("FileQuit"); });
    _RuntimeRun();
    EXPECT_TRUE(Toolkit().Logged("toolkit.Run ended by Quit"));
    EXPECT_TRUE(Toolkit().Windows().empty());
    EXPECT_EQ(_RuntimeExit(), kExitNormal);
}

} // namespace
