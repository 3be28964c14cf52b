/*
 * Keeps a tree of menu entries. Each entry holds strong references to its children, in order, and
 * a weak reference to its parent, so a child never keeps its holder alive. Setters and the add,
 * remove, close and swap paths end in _TreeChanged, which tells each DesktopMenuBar on the way up
 * to the root. Adds run _SanityCheckMenuToAdd first, so an added entry has one holder and no entry
 * contains itself. The operation table registers the members with the runtime's class record.
 */
#include "desktop/DesktopMenuItem.h"

#include "desktop/DesktopMenuBar.h"
#include "desktop/FailPoints.h"
#include "desktop/RecordTables.h"
#include "runtime/Cast.h"
#include "runtime/LazyClassRecord.h"
#include "runtime/MainThread.h"

#include <algorithm>
#include <string>

namespace framework {

namespace {

using Item = DesktopMenuItem;

// The operations of a menu entry, in slot order. Native handles and pop-up menus are not offered on this
// platform: their rows have no routine, and invoking them raises UnsupportedOperationException.
constexpr Operation kOperations[] = {
    {"AddMenu", "DesktopMenuItem", "", "DesktopMenuItem", CallMember<&Item::AddMenu>},
    {"AddMenuAt", "Integer, DesktopMenuItem", "", "DesktopMenuItem", CallMember<&Item::AddMenuAt>},
    {"Child", "String", "DesktopMenuItem", "DesktopMenuItem", CallMember<&Item::Child>},
    {"Clone", "", "DesktopMenuItem", "DesktopMenuItem", CallMember<&Item::Clone>},
    {"Close", "", "", "DesktopMenuItem", CallMember<&Item::Close>},
    {"Constructor", "", "", "DesktopMenuItem", CallMember<static_cast<void (Item::*)()>(&Item::Constructor)>},
    {"Constructor", "DesktopMenuItem", "", "DesktopMenuItem",
     CallMember<static_cast<void (Item::*)(Ref<Item> const&)>(&Item::Constructor)>},
    {"Constructor", "String, Variant", "", "DesktopMenuItem",
     CallMember<static_cast<void (Item::*)(std::string_view, Value)>(&Item::Constructor)>},
    {"Count", "", "Integer", "DesktopMenuItem", CallMember<&Item::Count>},
    {"Handle", "", "Ptr", "DesktopMenuItem", nullptr},
    {"Handle", "DesktopMenuItem.HandleTypes", "Ptr", "DesktopMenuItem", nullptr},
    {"MenuAt", "Integer", "DesktopMenuItem", "DesktopMenuItem", CallMember<&Item::MenuAt>},
    {"PopUp", "", "DesktopMenuItem", "DesktopMenuItem", nullptr},
    {"PopUp", "Integer, Integer", "DesktopMenuItem", "DesktopMenuItem", nullptr},
    {"RemoveMenuAt", "Integer", "", "DesktopMenuItem", CallMember<&Item::RemoveMenuAt>},
    {"_DependencyList", "", "", "DesktopMenuItem", CallMember<&Item::_DependencyList>},
    {"_DisableEntirely", "", "", "DesktopMenuItem", CallMember<&Item::_DisableEntirely>},
    {"_Lookup", "String", "DesktopMenuItem", "DesktopMenuItem",
     CallMember<static_cast<Ref<Item> (Item::*)(std::string_view) const>(&Item::_Lookup)>},
    {"_Lookup", "String, Integer", "DesktopMenuItem", "DesktopMenuItem",
     CallMember<static_cast<Ref<Item> (Item::*)(std::string_view, std::int64_t) const>(&Item::_Lookup)>},
    {"_SanityCheckMenuToAdd", "DesktopMenuItem", "", "DesktopMenuItem",
     CallMember<&Item::_SanityCheckMenuToAdd>},
    {"_SelfEnable", "", "", "DesktopMenuItem", CallMember<&Item::_SelfEnable>},
    {"_Swap", "String, DesktopMenuItem", "", "DesktopMenuItem", CallMember<&Item::_Swap>},
};
// Fixes the table at 22 rows; adding or dropping a row without updating this fails to compile.
static_assert(std::size(kOperations) == 22);

// Visits the entries below `item` depth first, in entry order, until `visit` answers true.
template <class Visit>
bool VisitBelow(DesktopMenuItem const& item, Visit const& visit) {
    // Recurses into each entry right after visiting it. For A holding A1, followed by B, the order
    // is A, A1, B, and a true answer stops every level at once.
    for (std::int64_t i = 0; i < item.Count(); ++i) {
        Ref<DesktopMenuItem> entry = item.MenuAt(i);
        if (visit(entry) || VisitBelow(*entry, visit))
            return true;
    }
    return false;
}

} // namespace

DesktopMenuItem::~DesktopMenuItem() = default;

void DesktopMenuItem::Constructor() {
    RequireMainThread();
    fail::MenuItemConstructor.Pass();
}

void DesktopMenuItem::Constructor(Ref<DesktopMenuItem> const& item) {
    Constructor();
    if (!item)
        throw NilObjectException("A menu item cannot be made like a nil menu item");
    // Copies the fields and a clone of each child; this item's own holder is untouched.
    CopyFrom(*item);
}

void DesktopMenuItem::Constructor(std::string_view text, Value tag) {
    Constructor();
    SetText(text);
    m_tag = std::move(tag);
}

std::string const& DesktopMenuItem::Name() const {
    RequireMainThread();
    return m_name;
}

void DesktopMenuItem::SetName(std::string_view name) {
    RequireMainThread();
    m_name = name;
    _TreeChanged();
}

bool DesktopMenuItem::AutoEnabled() const {
    RequireMainThread();
    return m_autoEnabled;
}

void DesktopMenuItem::SetAutoEnabled(bool autoEnabled) {
    RequireMainThread();
    m_autoEnabled = autoEnabled;
    _TreeChanged();
}

bool DesktopMenuItem::Enabled() const {
    RequireMainThread();
    return m_enabled;
}

void DesktopMenuItem::SetEnabled(bool enabled) {
    RequireMainThread();
    m_enabled = enabled;
    _TreeChanged();
}

std::string const& DesktopMenuItem::Text() const {
    RequireMainThread();
    return m_text;
}

void DesktopMenuItem::SetText(std::string_view text) {
    RequireMainThread();
    m_text = text;
    _TreeChanged();
}

bool DesktopMenuItem::Visible() const {
    RequireMainThread();
    return m_visible;
}

void DesktopMenuItem::SetVisible(bool visible) {
    RequireMainThread();
    m_visible = visible;
    _TreeChanged();
}

std::optional<std::string> const& DesktopMenuItem::Shortcut() const {
    RequireMainThread();
    return m_shortcut;
}

// Any call, even with an empty string, sets a shortcut. Only an item never given one has none,
// which _Snapshot turns into an empty string.
void DesktopMenuItem::SetShortcut(std::string_view shortcut) {
    RequireMainThread();
    m_shortcut = std::string(shortcut);
    _TreeChanged();
}

Ref<DesktopMenuItem> DesktopMenuItem::Parent() const {
    RequireMainThread();
    return m_parent.Lock();
}

void DesktopMenuItem::AddMenu(Ref<DesktopMenuItem> const& item) {
    RequireMainThread();
    fail::MenuItemAddMenu.Pass();
    Insert(Count(), item);
}

void DesktopMenuItem::AddMenuAt(std::int64_t index, Ref<DesktopMenuItem> const& item) {
    RequireMainThread();
    // The limit is Count() + 1, so the end is a valid place: with 3 entries this accepts 0 to 3,
    // while MenuAt accepts 0 to 2.
    CheckIndex(index, Count() + 1);
    Insert(index, item);
}

Ref<DesktopMenuItem> DesktopMenuItem::Child(std::string_view name) const {
    RequireMainThread();
    // When this fail point answers true, Child answers nil without searching.
    if (fail::MenuItemChild.Pass())
        return {};
    // Looks only at direct children and takes the first with the name.
    auto found = std::ranges::find_if(m_children, [&](auto const& entry) { return entry->m_name == name; });
    return found == m_children.end() ? nullptr : *found;
}

Ref<DesktopMenuItem> DesktopMenuItem::Clone() const {
    RequireMainThread();
    // The copy is of the entry's own class, so that a quit item stays a quit item.
    auto copy = ClassCast<DesktopMenuItem>(GetClass().New());
    // The copy starts with no holder, so it can be added anywhere.
    copy->CopyFrom(*this);
    return copy;
}

void DesktopMenuItem::Close() {
    RequireMainThread();
    // Held so the former holder stays alive through the erase and the notification; an entry
    // without a holder has nothing to leave.
    Ref<DesktopMenuItem> parent = m_parent.Lock();
    if (!parent)
        return;
    auto& siblings = parent->m_children;
    std::erase_if(siblings, [&](auto const& entry) { return entry.get() == this; });
    m_parent = {};
    // The former holder is told, since this entry is no longer on the chain it walks.
    parent->_TreeChanged();
}

std::int64_t DesktopMenuItem::Count() const {
    RequireMainThread();
    return static_cast<std::int64_t>(m_children.size());
}

Ref<DesktopMenuItem> DesktopMenuItem::MenuAt(std::int64_t index) const {
    RequireMainThread();
    CheckIndex(index, Count());
    return m_children[static_cast<std::size_t>(index)];
}

void DesktopMenuItem::RemoveMenuAt(std::int64_t index) {
    RequireMainThread();
    CheckIndex(index, Count());
    auto at = m_children.begin() + index;
    (*at)->m_parent = {};
    m_children.erase(at);
    _TreeChanged();
}

Ref<DesktopMenuItem> DesktopMenuItem::_Lookup(std::string_view name) const {
    return _Lookup(name, 0);
}

Ref<DesktopMenuItem> DesktopMenuItem::_Lookup(std::string_view name, std::int64_t index) const {
    RequireMainThread();
    fail::MenuItemLookup.Pass();
    Ref<DesktopMenuItem> found;
    // index counts earlier matches to skip, in VisitBelow's order. With entries Copy, Paste, Copy
    // and index 1: the first Copy takes skip from 1 to 0, the name test stops Paste before the
    // decrement, and the second Copy finds 0 > 0 false and is answered. A negative index acts as
    // 0.
    std::int64_t skip = index;
    VisitBelow(*this, [&](Ref<DesktopMenuItem> const& entry) {
        if (entry->m_name != name || skip-- > 0)
            return false;
        found = entry;
        return true;
    });
    // Nil when fewer than index + 1 entries below this one bear the name; this entry itself is
    // never a match.
    return found;
}

void DesktopMenuItem::_SanityCheckMenuToAdd(Ref<DesktopMenuItem> const& item) const {
    RequireMainThread();
    if (!item)
        throw NilObjectException("A nil menu item cannot be added to the menu " + m_name);
    // An entry with a live holder cannot be added again; it must be closed or removed first.
    if (auto holder = item->m_parent.Lock())
        throw InvalidArgumentException("The menu item " + item->m_name + " is held by the menu " +
                                       holder->m_name + " already");
    // Walks from this menu up to the root; meeting item on the way means adding it would make a
    // cycle.
    for (Ref<DesktopMenuItem const> above(this); above; above = above->m_parent.Lock()) {
        if (above.get() == item.get())
            throw InvalidArgumentException("Adding the menu item " + item->m_name + " to " + m_name +
                                           " would make the menu contain itself");
    }
}

void DesktopMenuItem::_SelfEnable() {
    RequireMainThread();
    // Turns the entry on only when auto-enabled; an entry that is not auto-enabled keeps its
    // state.
    if (m_autoEnabled)
        SetEnabled(true);
}

void DesktopMenuItem::_DisableEntirely() {
    RequireMainThread();
    // Fields are written directly, not through SetEnabled, so the bars are told once, at the end,
    // instead of once per entry.
    m_enabled = false;
    VisitBelow(*this, [](Ref<DesktopMenuItem> const& entry) {
        entry->m_enabled = false;
        return false;
    });
    _TreeChanged();
}

void DesktopMenuItem::_Swap(std::string_view name, Ref<DesktopMenuItem> const& item) {
    RequireMainThread();
    // Searches the whole tree below this menu, so the replaced entry may sit at any depth; its
    // holder is live because it was found below this menu.
    Ref<DesktopMenuItem> old = _Lookup(name);
    if (!old)
        throw InvalidArgumentException("The menu " + m_name + " holds no item " + std::string(name) +
                                       " to replace");
    Ref<DesktopMenuItem> holder = old->m_parent.Lock();
    // Checked before anything changes, so a nil or already-held item throws with the tree
    // untouched.
    _SanityCheckMenuToAdd(item);
    auto& entries = holder->m_children;
    auto at = std::ranges::find(entries, old);
    old->m_parent = {};
    item->m_parent = WeakRef<DesktopMenuItem>(holder);
    *at = item;
    holder->_TreeChanged();
}

// The dependencies of a menu item are all linked into the framework; there is nothing to declare.
void DesktopMenuItem::_DependencyList() {}

toolkit::MenuModel DesktopMenuItem::_Snapshot() const {
    RequireMainThread();
    // Copies the entry into a toolkit MenuModel, then recurses into each child, so the model
    // mirrors the tree as it is now.
    toolkit::MenuModel model{.name = m_name,
                             .caption = m_text,
                             .shortcut = m_shortcut.value_or(std::string()),
                             .enabled = m_enabled,
                             .visible = m_visible,
                             .quits = _Quits(),
                             .children = {}};
    model.children.reserve(m_children.size());
    for (auto const& entry : m_children)
        model.children.push_back(entry->_Snapshot());
    return model;
}

void DesktopMenuItem::_TreeChanged() {
    // Walks from this entry to the root and tells every DesktopMenuBar it meets, this one included
    // when it is a bar.
    for (Ref<DesktopMenuItem> node(this); node; node = node->m_parent.Lock()) {
        if (auto* bar = dynamic_cast<DesktopMenuBar*>(node.get()))
            bar->_NotifyObservers();
    }
}

void DesktopMenuItem::Insert(std::int64_t index, Ref<DesktopMenuItem> const& item) {
    // Checked first, so a failing add leaves the entries unchanged; the parent link is set after
    // the insert, and observers are told last.
    _SanityCheckMenuToAdd(item);
    m_children.insert(m_children.begin() + index, item);
    item->m_parent = WeakRef<DesktopMenuItem>(Ref<DesktopMenuItem>(this));
    _TreeChanged();
}

// Name, text, shortcut, flags and tag are copied as they are. Children are cloned through Clone,
// which recurses, so the two trees share no entry.
void DesktopMenuItem::CopyFrom(DesktopMenuItem const& item) {
    m_name = item.m_name;
    m_text = item.m_text;
    m_shortcut = item.m_shortcut;
    m_autoEnabled = item.m_autoEnabled;
    m_enabled = item.m_enabled;
    m_visible = item.m_visible;
    m_tag = item.m_tag;
    for (auto const& entry : item.m_children)
        Insert(Count(), entry->Clone());
}

// limit is exclusive: an index must lie from 0 to limit - 1, and the message states how many
// entries the menu holds.
void DesktopMenuItem::CheckIndex(std::int64_t index, std::int64_t limit) const {
    if (index < 0 || index >= limit)
        throw InvalidArgumentException("The index " + std::to_string(index) + " is outside the menu " +
                                       m_name + ", which holds " + std::to_string(m_children.size()) +
                                       " items");
}

ClassRecord& DesktopMenuItem::Record() {
    static LazyClassRecord record;
    return record.Get(&Object::Record, [](ClassRecord& self) {
        // Chains to Object's record and registers the factory and all 22 operations, the rows
        // without a routine included.
        self.SetName("DesktopMenuItem").SetFactory(&NewObject<DesktopMenuItem>).AddOperations(kOperations);
        AddVirtualMembers(self, kOperations);
    });
}

ClassRecord& DesktopQuitMenuItem::Record() {
    static LazyClassRecord record;
    // Inherits DesktopMenuItem's record and only renames it and sets its own factory.
    return record.Get(&DesktopMenuItem::Record, [](ClassRecord& self) {
        self.SetName("DesktopQuitMenuItem").SetFactory(&NewObject<DesktopQuitMenuItem>);
    });
}

} // namespace framework
