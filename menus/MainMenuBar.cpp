#include "menus/MainMenuBar.h"

#include "desktop/DesktopMenuItem.h"
#include "runtime/Cast.h"
#include "runtime/Exceptions.h"

#include <optional>
#include <span>
#include <string_view>

namespace dorvo {

using framework::DesktopMenuItem;
using framework::DesktopQuitMenuItem;
using framework::Ref;

Ref<MainMenuBar> MainMenuBar::_implicitInstance;

namespace {

enum class EntryClass { MenuItem, QuitMenuItem };

// One entry of the menu tree. `menu` names the menu the entry is attached to; empty: the bar itself.
// A separator carries no shortcut at all, which differs from the empty shortcut of the menus.
struct MenuEntry {
    std::string_view name;
    EntryClass entryClass;
    std::string_view text;
    std::optional<std::string_view> shortcut;
    std::string_view menu;
};

constexpr MenuEntry kFileMenu[] = {
    {"FileMenu", EntryClass::MenuItem, "&File", "", ""},
    {"FileQuit", EntryClass::QuitMenuItem, "&Quit", "Cmd+Q", "FileMenu"},
};

constexpr MenuEntry kEditMenu[] = {
    {"EditMenu", EntryClass::MenuItem, "&Edit", "", ""},
    {"EditUndo", EntryClass::MenuItem, "&Undo", "Cmd+Z", "EditMenu"},
    {"EditSeparator1", EntryClass::MenuItem, "-", std::nullopt, "EditMenu"},
    {"EditCut", EntryClass::MenuItem, "Cu&t", "Cmd+X", "EditMenu"},
    {"EditCopy", EntryClass::MenuItem, "&Copy", "Cmd+C", "EditMenu"},
    {"EditPaste", EntryClass::MenuItem, "&Paste", "Cmd+V", "EditMenu"},
    {"EditClear", EntryClass::MenuItem, "&Delete", "", "EditMenu"},
    {"EditSeparator2", EntryClass::MenuItem, "-", std::nullopt, "EditMenu"},
    {"EditSelectAll", EntryClass::MenuItem, "Select &All", "Cmd+A", "EditMenu"},
};

constexpr MenuEntry kHelpMenu[] = {
    {"HelpMenu", EntryClass::MenuItem, "&Help", "", ""},
};

Ref<DesktopMenuItem> NewEntry(EntryClass entryClass) {
    Ref<DesktopMenuItem> entry;
    if (entryClass == EntryClass::QuitMenuItem)
        entry = framework::ClassCast<DesktopMenuItem>(DesktopQuitMenuItem::Record().New());
    else
        entry = framework::ClassCast<DesktopMenuItem>(DesktopMenuItem::Record().New());
    entry->Constructor();
    return entry;
}

// Makes one entry and attaches it; each item finds its menu on the bar again. An entry that fails is
// released unattached, and the entries attached before it stay.
void AddEntry(MainMenuBar& bar, MenuEntry const& row) {
    Ref<DesktopMenuItem> entry = NewEntry(row.entryClass);
    entry->SetName(row.name);
    entry->SetAutoEnabled(true);
    entry->SetText(row.text);
    entry->SetVisible(true);
    if (row.shortcut)
        entry->SetShortcut(*row.shortcut);
    if (row.menu.empty()) {
        bar.AddMenu(entry);
        return;
    }
    Ref<DesktopMenuItem> menu = bar.Child(row.menu);
    if (!menu)
        throw framework::NilObjectException("The menu bar has no menu " + std::string(row.menu));
    menu->AddMenu(entry);
}

void AddEntries(MainMenuBar& bar, std::span<MenuEntry const> entries) {
    for (auto const& entry : entries)
        AddEntry(bar, entry);
}

} // namespace

void MainMenuBar::Constructor() {
    // The bar's own entries come from the building methods only; the bar is not set up as an item.
    Untitled0();
    Untitled1();
    Untitled2();
}

void MainMenuBar::Untitled0() {
    AddEntries(*this, kFileMenu);
}

void MainMenuBar::Untitled1() {
    AddEntries(*this, kEditMenu);
}

void MainMenuBar::Untitled2() {
    AddEntries(*this, kHelpMenu);
}

} // namespace dorvo

framework::Ref<dorvo::MainMenuBar> MainMenuBar() {
    using dorvo::MainMenuBar;
    if (!MainMenuBar::_implicitInstance) {
        auto bar = framework::ClassCast<MainMenuBar>(MainMenuBar::Record().New());
        bar->Constructor();
        // Stored only once the whole tree is built, so the slot never holds a half-built bar.
        MainMenuBar::_implicitInstance = bar;
    }
    return MainMenuBar::_implicitInstance;
}
