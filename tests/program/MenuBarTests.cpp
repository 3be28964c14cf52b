/*
 * Checks the program's main menu bar built by the global MainMenuBar accessor: the File, Edit and
 * Help menus and their entries in order, the classes of the entries, and the operations its class
 * record lists. It also checks that the accessor builds the bar once and then reuses it, and what
 * a failure part way through the build leaves behind. Entries flattens a menu's direct children
 * into ExpectedEntry values and checks that each is auto-enabled and visible. operator== and
 * PrintTo let gtest compare and print those lists. Fail points on the item Child lookup and on the
 * item constructor inject the failures.
 */
#include "ProgramFixture.h"
#include "desktop/DesktopMenuItem.h"
#include "desktop/FailPoints.h"
#include "runtime/Cast.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace framework;
using testing_support::ProgramRun;

namespace {

using MenuBarTest = ProgramRun;

// shortcut tells nullopt apart from an empty string: separators give nullopt, while entries with
// no key give "".
struct ExpectedEntry {
    std::string name;
    std::string text;
    std::optional<std::string> shortcut;
    bool quits;
};

// Walks only the direct children, from index 0 to Count()-1; submenus are read by separate calls
// on the child menu.
std::vector<ExpectedEntry> Entries(DesktopMenuItem const& menu) {
    std::vector<ExpectedEntry> entries;
    for (std::int64_t i = 0; i < menu.Count(); ++i) {
        auto entry = menu.MenuAt(i);
        EXPECT_TRUE(entry->AutoEnabled()) << entry->Name();
        EXPECT_TRUE(entry->Visible()) << entry->Name();
        entries.push_back({entry->Name(), entry->Text(), entry->Shortcut(), entry->_Quits()});
    }
    return entries;
}

// Lives in the same anonymous namespace as ExpectedEntry, so argument-dependent lookup finds it
// when vectors of entries are compared.
bool operator==(ExpectedEntry const& a, ExpectedEntry const& b) {
    return a.name == b.name && a.text == b.text && a.shortcut == b.shortcut && a.quits == b.quits;
}

// A failing entry prints as, for example, FileQuit "&Quit" "Cmd+Q" quits, or EditSeparator1 "-"
// unset.
void PrintTo(ExpectedEntry const& entry, std::ostream* out) {
    *out << entry.name << " \"" << entry.text << "\" "
         << (entry.shortcut ? "\"" + *entry.shortcut + "\"" : "unset") << (entry.quits ? " quits" : "");
}

TEST_F(MenuBarTest, HoldsFileEditAndHelpWithTheirEntriesInOrder) {
    auto bar = ::MainMenuBar();
    EXPECT_EQ(Entries(*bar), (std::vector<ExpectedEntry>{
                                 {"FileMenu", "&File", "", false},
                                 {"EditMenu", "&Edit", "", false},
                                 {"HelpMenu", "&Help", "", false},
                             }));
    EXPECT_EQ(Entries(*bar->Child("FileMenu")), (std::vector<ExpectedEntry>{
                                                    {"FileQuit", "&Quit", "Cmd+Q", true},
                                                }));
    EXPECT_EQ(Entries(*bar->Child("EditMenu")), (std::vector<ExpectedEntry>{
                                                    {"EditUndo", "&Undo", "Cmd+Z", false},
                                                    {"EditSeparator1", "-", std::nullopt, false},
                                                    {"EditCut", "Cu&t", "Cmd+X", false},
                                                    {"EditCopy", "&Copy", "Cmd+C", false},
                                                    {"EditPaste", "&Paste", "Cmd+V", false},
                                                    {"EditClear", "&Delete", "", false},
                                                    {"EditSeparator2", "-", std::nullopt, false},
                                                    {"EditSelectAll", "Select &All", "Cmd+A", false},
                                                }));
    // Help has no entries, so comparing its count with zero is enough.
    EXPECT_EQ(bar->Child("HelpMenu")->Count(), 0);
}

TEST_F(MenuBarTest, EntriesAreOfTheirClassesAndTheRecordListsTheBuildingMethods) {
    auto bar = ::MainMenuBar();
    // Compares the addresses of the records, so the bar must use exactly MainMenuBar's record and
    // not just one with the same name.
    EXPECT_EQ(&bar->GetClass(), &dorvo::MainMenuBar::Record());
    EXPECT_EQ(&bar->_Lookup("FileQuit")->GetClass(), &DesktopQuitMenuItem::Record());
    for (auto name : {"FileMenu", "EditMenu", "EditUndo", "EditSeparator1", "EditClear", "HelpMenu"})
        EXPECT_EQ(&bar->_Lookup(name)->GetClass(), &DesktopMenuItem::Record()) << name;

    // The bar keeps the framework bar's operations in their slots (the framework's tests name them) and
    // appends its building methods.
    auto names = [](ClassRecord const& record) {
        std::vector<std::string> result;
        for (auto const& operation : record.Operations())
            result.emplace_back(operation.name);
        return result;
    };
    auto const operations = dorvo::MainMenuBar::Record().Operations();
    auto expected = names(DesktopMenuBar::Record());
    // The framework bar lists 23 operations. The program's bar must list those 23 in the same
    // order, followed by its three building methods, 26 in all.
    ASSERT_EQ(expected.size(), 23u);
    expected.insert(expected.end(), {"Untitled0", "Untitled1", "Untitled2"});
    EXPECT_EQ(names(dorvo::MainMenuBar::Record()), expected);
    // Slot 5 is Constructor, overridden by MainMenuBar with no parameters, while slot 15 still
    // comes from DesktopMenuBar.
    ASSERT_EQ(expected[5], "Constructor");
    EXPECT_EQ(operations[5].definedBy, "MainMenuBar");
    EXPECT_EQ(operations[5].parameters, "");
    EXPECT_EQ(operations[15].definedBy, "DesktopMenuBar");
}

TEST_F(MenuBarTest, TheAccessorBuildsTheBarOnceAndGivesTheSameObject) {
    auto first = ::MainMenuBar();
    auto second = ::MainMenuBar();
    // Both calls give the same object, so the second call did not build a new bar.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->Count(), 3);
}

// When Edit's menu cannot be found again, the item in hand is not attached, nothing after it is made, and
// the next call builds a whole new bar.
TEST_F(MenuBarTest, AMissingEditMenuStopsTheBuildAndTheNextCallStartsAfresh) {
    {
        // The File menu's quit item makes the first Child lookup; the Edit menu's first item the second.
        ScopedFailPoint editMenuMissing(fail::MenuItemChild, ScopedFailPoint::GiveNil{.skip = 1});
        // skip = 1 lets the first Child lookup through and gives nil on the second, and the build
        // raises NilObjectException.
        EXPECT_THROW(::MainMenuBar(), NilObjectException);
        EXPECT_EQ(editMenuMissing.Fired(), 1);
    }
    // The failed build leaves no cached instance behind, which is why the next call builds a whole
    // new bar.
    EXPECT_FALSE(dorvo::MainMenuBar::_implicitInstance);

    auto bar = ::MainMenuBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->Count(), 3);
    EXPECT_EQ(bar->Child("EditMenu")->Count(), 8);
    EXPECT_EQ(bar->Child("FileMenu")->Count(), 1);
}

TEST_F(MenuBarTest, AFailingEntryLeavesTheEntriesBeforeItAndMakesNoneAfterIt) {
    // Made from the record without construction, so Constructor can be called directly while the
    // fail point is armed.
    Ref<dorvo::MainMenuBar> bar = ClassCast<dorvo::MainMenuBar>(dorvo::MainMenuBar::Record().New());
    // The fourth entry made is the Edit menu's Undo item.
    ScopedFailPoint undoFails(fail::MenuItemConstructor, IOException("no item"), 3);
    // Three constructions are let through (File menu, Quit item, Edit menu), so the fourth raises
    // before Edit gets any entries.
    EXPECT_THROW(bar->Constructor(), IOException);
    EXPECT_EQ(bar->Count(), 2) << "File and Edit were attached, Help never made";
    EXPECT_EQ(bar->Child("EditMenu")->Count(), 0);
    // _Lookup gives nil for a name that was never made; it does not raise.
    EXPECT_FALSE(bar->_Lookup("HelpMenu"));
}

} // namespace
