/*
 * Tests the menu tree built from DesktopMenuItem and DesktopMenuBar. It covers adding, inserting
 * and removing entries with bounds checks, finding entries by name either directly or at any
 * depth, shortcuts and separators, and refusing entries that would break the tree. It also covers
 * deep cloning, swapping, enabling and observer notification. Most tests build the same
 * three-level bar with Tree() and tell its three "Shared" entries apart by caption, since their
 * names are equal. ScopedFailPoint arms a named fail point for the rest of its scope, making the
 * matching method throw or return nil.
 */
#include "RunFixture.h"
#include "desktop/DesktopMenuBar.h"
#include "desktop/FailPoints.h"
#include "runtime/Cast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace framework;
using MenuTest = testing_support::RunFixture;

// Calls Constructor before naming the item; the default argument gives a plain item, and passing a
// made subclass instance, as the Clone test does with a quit item, sets up that instance instead.
Ref<DesktopMenuItem> Item(std::string_view name, Ref<DesktopMenuItem> item = make<DesktopMenuItem>()) {
    item->Constructor();
    item->SetName(name);
    return item;
}

// The names of the direct entries only, in index order from 0 to Count() - 1.
std::vector<std::string> Names(DesktopMenuItem const& menu) {
    std::vector<std::string> names;
    for (std::int64_t i = 0; i < menu.Count(); ++i)
        names.push_back(menu.MenuAt(i)->Name());
    return names;
}

// Bar ▸ A (A1, Shared), B (B1 ▸ Shared), Shared: three entries named "Shared" at different depths.
Ref<DesktopMenuBar> Tree() {
    auto bar = make<DesktopMenuBar>();
    auto a = Item("A");
    a->AddMenu(Item("A1"));
    a->AddMenu(Item("Shared"));
    // Index 1 of A is the "Shared" just added; each "Shared" gets its own caption so a test can
    // tell which one a lookup returned.
    a->MenuAt(1)->SetText("in A");
    auto b = Item("B");
    auto b1 = Item("B1");
    b1->AddMenu(Item("Shared"));
    b1->MenuAt(0)->SetText("in B1");
    b->AddMenu(b1);
    bar->AddMenu(a);
    bar->AddMenu(b);
    bar->AddMenu(Item("Shared"));
    bar->MenuAt(2)->SetText("on the bar");
    return bar;
}

// Counts each _MenuBarChanged call from a bar it is added to.
class CountingObserver final : public DesktopMenuBar::Observer {
public:
    void _MenuBarChanged(DesktopMenuBar const&) override { ++changes; }
    int changes{0};
};

TEST_F(MenuTest, AddMenuAppendsAndAddMenuAtInsertsWithinBounds) {
    auto menu = Item("Menu");
    menu->AddMenu(Item("First"));
    menu->AddMenu(Item("Last"));
    // Inserting at 1 pushes "Last" to index 2.
    menu->AddMenuAt(1, Item("Middle"));
    // Index 3 equals Count() here, so this appends; only an index past Count(), like 5 below, is
    // refused.
    menu->AddMenuAt(3, Item("End"));
    EXPECT_EQ(Names(*menu), (std::vector<std::string>{"First", "Middle", "Last", "End"}));
    EXPECT_EQ(menu->MenuAt(0)->Parent(), menu);
    EXPECT_THROW(menu->AddMenuAt(5, Item("Beyond")), InvalidArgumentException);
    // With four entries the highest valid index is 3.
    EXPECT_THROW(menu->MenuAt(4), InvalidArgumentException);
    EXPECT_THROW(menu->RemoveMenuAt(-1), InvalidArgumentException);

    auto removed = menu->MenuAt(1);
    menu->RemoveMenuAt(1);
    // Removal clears the removed entry's Parent.
    EXPECT_FALSE(removed->Parent());
    // Closing an entry takes it out of its menu, here "First", leaving "Last" and "End".
    menu->MenuAt(0)->Close();
    EXPECT_EQ(Names(*menu), (std::vector<std::string>{"Last", "End"}));

    // While armed, AddMenu throws the given exception and the count stays 2, so nothing was
    // appended.
    ScopedFailPoint failing(fail::MenuItemAddMenu, IOException("no"));
    EXPECT_THROW(menu->AddMenu(Item("Refused")), IOException);
    EXPECT_EQ(menu->Count(), 2);
}

TEST_F(MenuTest, ChildFindsADirectEntryByNameOnly) {
    auto bar = Tree();
    // Child matches names, not captions, and looks only at the bar's own entries.
    EXPECT_EQ(bar->Child("B"), bar->MenuAt(1));
    EXPECT_EQ(bar->Child("Shared")->Text(), "on the bar");
    EXPECT_FALSE(bar->Child("A1")) << "an entry of a menu is not a child of the bar";
    EXPECT_FALSE(bar->Child("in A")) << "captions are not names";
    EXPECT_FALSE(bar->Child("Missing"));
    // GiveNil makes Child return nil even for a name that exists.
    ScopedFailPoint nil(fail::MenuItemChild, ScopedFailPoint::GiveNil{});
    EXPECT_FALSE(bar->Child("B"));
}

TEST_F(MenuTest, LookupFindsAnEntryAtAnyDepthDepthFirstInEntryOrder) {
    auto bar = Tree();
    // The search is depth-first in entry order, so A's entries (A1, then its "Shared") come before
    // B's subtree, and the bar's own "Shared" comes after both. The optional second argument
    // counts matches from 0: 0 is "in A", 1 is "in B1", 2 is "on the bar", and 3 finds none.
    EXPECT_EQ(bar->_Lookup("B1"), bar->MenuAt(1)->MenuAt(0));
    EXPECT_EQ(bar->_Lookup("Shared")->Text(), "in A");
    EXPECT_EQ(bar->_Lookup("Shared", 1)->Text(), "in B1");
    EXPECT_EQ(bar->_Lookup("Shared", 2)->Text(), "on the bar");
    EXPECT_FALSE(bar->_Lookup("Shared", 3));
    EXPECT_FALSE(bar->_Lookup("Missing"));
    // The search covers only what lies below the entry it is called on.
    EXPECT_FALSE(bar->MenuAt(0)->_Lookup("A")) << "the entry itself is not below itself";
    ScopedFailPoint failing(fail::MenuItemLookup, IOException("no lookup"));
    EXPECT_THROW(bar->_Lookup("B1"), IOException);
}

TEST_F(MenuTest, AShortcutNeverSetDiffersFromTheEmptyShortcutAndSeparatorsAreDashes) {
    auto item = Item("EditUndo");
    // An unset shortcut is an empty optional; setting "" makes it present but empty, a separate
    // state.
    EXPECT_FALSE(item->Shortcut());
    item->SetShortcut("");
    ASSERT_TRUE(item->Shortcut());
    EXPECT_EQ(*item->Shortcut(), "");

    auto separator = Item("EditSeparator1");
    // A caption of "-" marks the entry as a separator.
    separator->SetText("-");
    EXPECT_TRUE(separator->IsSeparator());
    EXPECT_FALSE(item->IsSeparator());

    auto menu = Item("EditMenu");
    menu->SetText("&Edit");
    menu->AddMenu(item);
    menu->AddMenu(separator);
    // The snapshot carries the caption verbatim, ampersand included, and the children in entry
    // order with their shortcut and separator state.
    auto const model = menu->_Snapshot();
    EXPECT_EQ(model.caption, "&Edit") << "captions go to the toolkit unchanged";
    ASSERT_EQ(model.children.size(), 2u);
    EXPECT_TRUE(model.children[1].IsSeparator());
    EXPECT_EQ(model.children[0].shortcut, "");
}

TEST_F(MenuTest, AnEntryThatCannotBeAddedIsRefused) {
    auto bar = Tree();
    auto a = bar->Child("A");
    auto b1 = bar->_Lookup("B1");
    auto root = Item("Root");
    auto below = Item("Below");
    root->AddMenu(below);
    struct Case {
        char const* what;
        Ref<DesktopMenuItem> target;
        Ref<DesktopMenuItem> item;
        bool nil;
    };
    // Nil raises NilObjectException. Every other case raises InvalidArgumentException: an entry
    // already held by another menu, the target itself, a root above the target, and the bar three
    // levels above B1.
    Case const cases[] = {
        {"nil", a, nullptr, true},
        {"an entry held by another menu", a, b1, false},
        {"the entry itself", root, root, false},
        {"the root above it", below, root, false},
        {"its own bar", b1, bar, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.nil)
            EXPECT_THROW(c.target->AddMenu(c.item), NilObjectException);
        else
            EXPECT_THROW(c.target->AddMenu(c.item), InvalidArgumentException);
    }
    // After all the refusals, every menu involved still holds only its original entries.
    EXPECT_EQ(Names(*a), (std::vector<std::string>{"A1", "Shared"})) << "nothing was added";
    EXPECT_EQ(Names(*b1), std::vector<std::string>{"Shared"});
    EXPECT_EQ(Names(*root), std::vector<std::string>{"Below"});
    EXPECT_EQ(below->Count(), 0);
}

TEST_F(MenuTest, CloneCopiesTheWholeTreeKeepingEachEntrysClass) {
    auto menu = Item("FileMenu");
    menu->SetText("&File");
    menu->SetAutoEnabled(true);
    menu->AddMenu(Item("FileQuit", make<DesktopQuitMenuItem>()));
    menu->MenuAt(0)->SetShortcut("Cmd+Q");

    // Clone copies the whole subtree. The checks below show a new object for each entry, the
    // subclass kept by its class record, the shortcut and auto-enable kept, and no parent.
    auto copy = menu->Clone();
    EXPECT_NE(copy, menu);
    EXPECT_EQ(copy->Text(), "&File");
    EXPECT_TRUE(copy->AutoEnabled());
    ASSERT_EQ(copy->Count(), 1);
    EXPECT_NE(copy->MenuAt(0), menu->MenuAt(0));
    EXPECT_EQ(&copy->MenuAt(0)->GetClass(), &DesktopQuitMenuItem::Record());
    EXPECT_EQ(copy->MenuAt(0)->Shortcut(), std::optional<std::string>("Cmd+Q"));
    EXPECT_FALSE(copy->Parent());

    copy->MenuAt(0)->SetText("changed");
    // The original's caption was never set, so it is still empty after the copy's change.
    EXPECT_EQ(menu->MenuAt(0)->Text(), "") << "the copy is independent";

    auto like = make<DesktopMenuItem>();
    // Constructor given a menu builds the new item's entries from that menu's, here the single
    // "FileQuit".
    like->Constructor(menu);
    EXPECT_EQ(Names(*like), std::vector<std::string>{"FileQuit"});
    auto tagged = make<DesktopMenuItem>();
    // The caption-and-tag form of the constructor.
    tagged->Constructor("Caption", Value(std::int64_t{7}));
    EXPECT_EQ(tagged->Text(), "Caption");
    EXPECT_EQ(tagged->Tag(), Value(std::int64_t{7}));
}

TEST_F(MenuTest, SwapReplacesAnEntryInPlace) {
    auto bar = Tree();
    // B1's place under B now holds "New".
    bar->_Swap("B1", Item("New"));
    EXPECT_EQ(Names(*bar->Child("B")), std::vector<std::string>{"New"});
    EXPECT_THROW(bar->_Swap("Missing", Item("Other")), InvalidArgumentException);
}

TEST_F(MenuTest, EnablingFollowsAutoEnableAndDisablingReachesEveryEntryBelow) {
    auto bar = Tree();
    // Disables the bar and every entry below it, down to the "Shared" under B1.
    bar->_DisableEntirely();
    EXPECT_FALSE(bar->Enabled());
    EXPECT_FALSE(bar->_Lookup("Shared", 1)->Enabled());

    auto a = bar->Child("A");
    // _SelfEnable enables only an auto-enabled entry, and A is not one yet.
    a->_SelfEnable();
    EXPECT_FALSE(a->Enabled()) << "not auto-enabled";
    a->SetAutoEnabled(true);
    a->_SelfEnable();
    EXPECT_TRUE(a->Enabled());
}

TEST_F(MenuTest, InstallCloneReplacesTheBarsEntriesWithACopy) {
    auto bar = Tree();
    auto source = Item("Source");
    source->AddMenu(Item("Only"));
    // The bar's former A, B and Shared are gone and a copy of source's single entry takes their
    // place; source keeps its own entry.
    bar->_InstallClone(source);
    EXPECT_EQ(Names(*bar), std::vector<std::string>{"Only"});
    EXPECT_NE(bar->MenuAt(0), source->MenuAt(0));
    EXPECT_EQ(source->Count(), 1);
}

TEST_F(MenuTest, TheObserversOfABarAreToldOfEveryChangeBelowIt) {
    auto bar = Tree();
    CountingObserver observer;
    // The observer is held by reference; it is removed further down while still in scope.
    bar->_AddObserver(observer);
    bar->_Lookup("Shared", 1)->SetText("deep");
    bar->Child("A")->AddMenu(Item("A2"));
    bar->Child("B")->RemoveMenuAt(0);
    // One notification per change: a caption two levels down, an added entry and a removed one.
    EXPECT_EQ(observer.changes, 3);

    auto detached = bar->Child("A");
    // Close detaches A from the bar, so later changes to A reach no observer of the bar; the count
    // is read after Close, so any report of the close itself is left out.
    detached->Close();
    auto const afterClose = observer.changes;
    detached->SetText("no longer in the bar");
    EXPECT_EQ(observer.changes, afterClose);

    bar->_RemoveObserver(observer);
    // Once the observer is removed, even a change on the bar itself is not reported to it.
    bar->SetText("unobserved");
    EXPECT_EQ(observer.changes, afterClose);
}

TEST_F(MenuTest, TheConstructorCanFail) {
    auto item = make<DesktopMenuItem>();
    // Armed before Constructor, so constructing the item throws.
    ScopedFailPoint failing(fail::MenuItemConstructor, IOException("no item"));
    EXPECT_THROW(item->Constructor(), IOException);
}

} // namespace
