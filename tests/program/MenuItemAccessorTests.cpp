/*
 * Checks the twelve menu item accessors of Window1, each listed in kAccessors with its name and a
 * lambda that calls it. LaidOut starts the application and runs Layout on a new window. An
 * accessor then gives the item of its name from whichever bar the window holds at that moment,
 * whether it is called directly or through the class record's Invoke. Once the window has opened
 * it has no menu bar and every accessor raises NilObjectException. An item of the wrong class
 * raises IllegalCastException, and a call from another thread raises ThreadAccessingUIException.
 */
#include "ProgramFixture.h"
#include "app/App.h"
#include "runtime/Cast.h"
#include "window/Window1.h"

#include <gtest/gtest.h>

#include <thread>

using namespace framework;
using testing_support::ProgramRun;

namespace {

using Accessor = Ref<DesktopMenuItem> (*)(dorvo::Window1&);

// call is a plain function pointer; the captureless lambdas in kAccessors convert to it.
struct AccessorCase {
    char const* name;
    Accessor call;
};

// The twelve accessors, in the window's slot order.
AccessorCase const kAccessors[] = {
    {"HelpMenu", [](dorvo::Window1& w) { return w.HelpMenu(); }},
    {"EditMenu", [](dorvo::Window1& w) { return w.EditMenu(); }},
    {"EditSelectAll", [](dorvo::Window1& w) { return w.EditSelectAll(); }},
    {"EditSeparator2", [](dorvo::Window1& w) { return w.EditSeparator2(); }},
    {"EditClear", [](dorvo::Window1& w) { return w.EditClear(); }},
    {"EditPaste", [](dorvo::Window1& w) { return w.EditPaste(); }},
    {"EditCopy", [](dorvo::Window1& w) { return w.EditCopy(); }},
    {"EditCut", [](dorvo::Window1& w) { return w.EditCut(); }},
    {"EditSeparator1", [](dorvo::Window1& w) { return w.EditSeparator1(); }},
    {"EditUndo", [](dorvo::Window1& w) { return w.EditUndo(); }},
    {"FileMenu", [](dorvo::Window1& w) { return w.FileMenu(); }},
    {"FileQuit", [](dorvo::Window1& w) { return Ref<DesktopMenuItem>(w.FileQuit()); }},
};

class MenuItemAccessors : public ProgramRun {
protected:
    // A window past Layout and before Opening: its menu bar is the program's.
    Ref<dorvo::Window1> LaidOut() {
        StartApplication();
        auto window = ClassCast<dorvo::Window1>(dorvo::Window1::Record().New());
        window->Layout();
        return window;
    }
};

TEST_F(MenuItemAccessors, EachGivesTheItemOfItsNameFromTheWindowsMenuBar) {
    auto window = LaidOut();
    auto bar = ::MainMenuBar();
    for (auto const& accessor : kAccessors) {
        SCOPED_TRACE(accessor.name);
        auto item = accessor.call(*window);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Name(), accessor.name);
        // The very object the main bar holds under that name.
        EXPECT_EQ(item, bar->_Lookup(accessor.name));
        EXPECT_EQ(accessor.call(*window), item) << "a second call gives the same item";
    }
    EXPECT_EQ(window->EditClear()->Text(), "&Delete");
    // Both separators have the text "-" but are distinct items, so the lookup goes by name alone.
    EXPECT_NE(window->EditSeparator1(), window->EditSeparator2());
    EXPECT_EQ(&window->FileQuit()->GetClass(), &DesktopQuitMenuItem::Record());
    EXPECT_EQ(window->HelpMenu()->Count(), 0);
    // The bar's counts after the loop show that the accessors only looked items up.
    EXPECT_EQ(bar->Count(), 3) << "the calls changed nothing in the tree";
    EXPECT_EQ(bar->Child("EditMenu")->Count(), 8);
}

TEST_F(MenuItemAccessors, AreReachedThroughTheClassRecordToo) {
    auto window = LaidOut();
    // Invoke gives a variant; the accessor's result is in its Ref<Object> alternative.
    auto result = dorvo::Window1::Record().Invoke(*window, "EditCopy", {});
    EXPECT_EQ(std::get<Ref<Object>>(result), window->EditCopy());
}

TEST_F(MenuItemAccessors, AfterOpeningEachRaisesAndLeavesTheMenusAsTheyWere) {
    UsePage("<p>page</p>");
    StartApplication();
    auto window = ::Window1();
    // The opened window holds no menu bar of its own, so each lookup meets nil.
    ASSERT_FALSE(window->MenuBar());
    for (auto const& accessor : kAccessors) {
        SCOPED_TRACE(accessor.name);
        EXPECT_THROW(accessor.call(*window), NilObjectException);
    }
    EXPECT_FALSE(window->MenuBar());
    // The application still holds the main bar with its three menus, so the failures changed
    // nothing outside the window.
    EXPECT_EQ(::App()->MenuBar(), ::MainMenuBar());
    EXPECT_EQ(::MainMenuBar()->Count(), 3);
}

TEST_F(MenuItemAccessors, LookInWhicheverMenuBarTheWindowHasNow) {
    auto window = LaidOut();
    auto other = ClassCast<DesktopMenuBar>(DesktopMenuBar::Record().New());
    auto copy = ClassCast<DesktopMenuItem>(DesktopMenuItem::Record().New());
    copy->Constructor();
    copy->SetName("EditCopy");
    // The other bar holds an EditCopy item and, below, a plain item named FileQuit rather than a
    // quit item.
    other->AddMenu(copy);
    auto notQuit = ClassCast<DesktopMenuItem>(DesktopMenuItem::Record().New());
    notQuit->Constructor();
    notQuit->SetName("FileQuit");
    other->AddMenu(notQuit);
    // From here on the accessors search this bar instead of the main one.
    window->SetMenuBar(other);

    EXPECT_EQ(window->EditCopy(), copy);
    EXPECT_FALSE(window->EditCut()) << "a name the bar does not hold gives none";
    // FileQuit casts its item to the quit item class, so the plain item of that name raises.
    EXPECT_THROW(window->FileQuit(), IllegalCastException) << "an item of another class";
}

TEST_F(MenuItemAccessors, RefuseOtherThreads) {
    auto window = LaidOut();
    bool refused = false;
    // Only ThreadAccessingUIException is caught; any other exception leaving the thread would end
    // the program through std::terminate.
    std::thread other([&] {
        try {
            window->EditCopy();
        } catch (ThreadAccessingUIException const&) {
            refused = true;
        }
    });
    // join comes before refused is read, so the flag holds what the thread wrote.
    other.join();
    EXPECT_TRUE(refused);
}

} // namespace
