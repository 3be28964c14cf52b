/*
 * Turns menu models into GTK menus and keeps one action group and one list of shortcuts in step
 * with every installed menu bar. BuildMenuBar and BuildMenu produce GMenus whose command items
 * name actions "app.<name>". Install merges the bars of all sources through CollectItems and
 * CollectCommands into a map keyed by name. It then removes the actions that are gone, creates the
 * missing ones, sets each action's enabled state and refills the shortcut list. Attach gives a
 * window the same group and a controller over the same list store, so later Install calls also
 * reach windows attached earlier.
 */
#include "toolkit/gtk/MenuActions.h"

#include "toolkit/gtk/MenuTranslation.h"

#include <algorithm>

namespace framework::toolkit::gtk {

namespace {

// The prefix of every command's action name in the menus: "app.<Name>".
constexpr char kGroupName[] = "app";

// A command is a leaf that is not a separator; an entry with children is a submenu and never gets
// an action.
bool IsCommand(MenuModel const& entry) {
    return entry.children.empty() && !entry.IsSeparator();
}

bool HasActionName(MenuModel const& entry) {
    // BuildMenu and CollectCommands both use this test, so an item is bound to an action in the
    // menu exactly when Install creates that action.
    return !entry.name.empty() && g_action_name_is_valid(entry.name.c_str());
}

GlibPtr<GMenu> BuildMenu(MenuModel const& menu) {
    auto built = GlibPtr<GMenu>::Adopt(g_menu_new());
    auto section = GlibPtr<GMenu>::Adopt(g_menu_new());
    // An empty section is dropped rather than appended, so separators at the start, at the end or
    // in a row leave no gap. For example, A, separator, separator, B gives the sections [A] and
    // [B]. A fresh GMenu is started either way.
    auto closeSection = [&] {
        if (g_menu_model_get_n_items(G_MENU_MODEL(section.get())) > 0)
            g_menu_append_section(built.get(), nullptr, G_MENU_MODEL(section.get()));
        section = GlibPtr<GMenu>::Adopt(g_menu_new());
    };
    for (auto const& entry : menu.children) {
        if (!entry.visible)
            continue;
        if (entry.IsSeparator()) {
            closeSection();
            continue;
        }
        auto label = MnemonicLabel(entry.caption);
        if (!entry.children.empty()) {
            // The submenu gets its own sections, built the same way; it carries only a caption and
            // never an action, even when it has a name.
            auto submenu = BuildMenu(entry);
            g_menu_append_submenu(section.get(), label.c_str(), G_MENU_MODEL(submenu.get()));
            continue;
        }
        auto item = GlibPtr<GMenuItem>::Adopt(g_menu_item_new(label.c_str(), nullptr));
        // An item whose name cannot be an action name has no action, so GTK shows it disabled.
        if (HasActionName(entry))
            g_menu_item_set_detailed_action(item.get(), (std::string(kGroupName) + "." + entry.name).c_str());
        // A shortcut that Accelerator cannot translate gives "", and the item then shows no
        // accelerator.
        if (auto accelerator = Accelerator(entry.shortcut); !accelerator.empty())
            g_menu_item_set_attribute(item.get(), "accel", "s", accelerator.c_str());
        g_menu_append_item(section.get(), item.get());
    }
    // Flushes the last open section; without this call, the items after the final separator would
    // be lost.
    closeSection();
    return built;
}

} // namespace

GlibPtr<GMenu> BuildMenuBar(MenuModel const& bar) {
    auto built = GlibPtr<GMenu>::Adopt(g_menu_new());
    for (auto const& menu : bar.children) {
        // At the top level a separator is skipped rather than splitting anything, because the bar
        // has no sections.
        if (!menu.visible || menu.IsSeparator())
            continue;
        auto submenu = BuildMenu(menu);
        g_menu_append_submenu(built.get(), MnemonicLabel(menu.caption).c_str(), G_MENU_MODEL(submenu.get()));
    }
    return built;
}

MenuActions::MenuActions(std::function<void(std::string const&)> onCommand)
    : m_onCommand(std::move(onCommand))
    , m_group(GlibPtr<GSimpleActionGroup>::Adopt(g_simple_action_group_new()))
    , m_shortcuts(GlibPtr<GListStore>::Adopt(g_list_store_new(GTK_TYPE_SHORTCUT))) {}

MenuActions::~MenuActions() {
    // A window that outlives the actions keeps the group and the shortcuts: both are left empty.
    g_list_store_remove_all(m_shortcuts.get());
    // Remove erases the entry it is given, so taking begin() each time empties the map and takes
    // every action out of the group.
    while (!m_actions.empty())
        Remove(m_actions.begin()->first);
}

void MenuActions::Install(void const* source, MenuModel const* model) {
    // The source's previous bar is dropped first, so installing again replaces it. The model is
    // stored by value, so the caller may change or free its own copy afterwards.
    std::erase_if(m_sources, [&](auto const& installed) { return installed.first == source; });
    if (model)
        m_sources.emplace_back(source, *model);

    auto items = CollectItems();
    // Names are gathered first and removed after the loop, because Remove erases from m_actions
    // and would invalidate the loop's iterator.
    std::vector<std::string> gone;
    for (auto const& [name, action] : m_actions) {
        if (!items.contains(name))
            gone.push_back(name);
    }
    for (auto const& name : gone)
        Remove(name);

    for (auto const& [name, item] : items) {
        // operator[] adds an empty Action for a new name. An existing name keeps its GSimpleAction
        // and its handler, so attached windows keep the same action objects across installs.
        auto& action = m_actions[name];
        if (!action.action) {
            action.action = GlibPtr<GSimpleAction>::Adopt(g_simple_action_new(name.c_str(), nullptr));
            action.handlers.Connect(action.action.get(), "activate", on_activate, this);
            g_action_map_add_action(G_ACTION_MAP(m_group.get()), G_ACTION(action.action.get()));
        }
        g_simple_action_set_enabled(action.action.get(), item.enabled);
    }
    // The shortcut list is rebuilt on every install, because any bar may have changed an
    // accelerator.
    RebuildShortcuts(items);
}

void MenuActions::Attach(GtkWindow* window) {
    gtk_widget_insert_action_group(GTK_WIDGET(window), kGroupName, G_ACTION_GROUP(m_group.get()));
    auto* controller = gtk_shortcut_controller_new_for_model(G_LIST_MODEL(m_shortcuts.get()));
    gtk_event_controller_set_propagation_phase(controller, GTK_PHASE_CAPTURE);
    gtk_widget_add_controller(GTK_WIDGET(window), controller);
}

void MenuActions::RebuildShortcuts(std::map<std::string, Item> const& items) {
    // The list store is cleared and refilled from the items; an accelerator that GTK's trigger
    // parser rejects is skipped without a warning.
    g_list_store_remove_all(m_shortcuts.get());
    for (auto const& [name, item] : items) {
        if (item.accelerator.empty())
            continue;
        auto* trigger = gtk_shortcut_trigger_parse_string(item.accelerator.c_str());
        if (!trigger)
            continue;
        // The shortcut takes both over.
        auto shortcut = GlibPtr<GtkShortcut>::Adopt(
            gtk_shortcut_new(trigger, gtk_named_action_new((std::string(kGroupName) + "." + name).c_str())));
        g_list_store_append(m_shortcuts.get(), shortcut.get());
    }
}

void MenuActions::on_activate(GSimpleAction* action, GVariant*, gpointer self) noexcept {
    // A copy: the command may change the menus, and so this action's name, while it runs.
    std::string name = g_action_get_name(G_ACTION(action));
    // `self` is the MenuActions that Install passed when it connected the handler.
    static_cast<MenuActions*>(self)->m_onCommand(name);
}

std::map<std::string, MenuActions::Item> MenuActions::CollectItems() const {
    std::map<std::string, Item> items;
    // Sources are merged in install order; since CollectCommands keeps the first accelerator it
    // finds, an earlier source's accelerator wins.
    for (auto const& [source, model] : m_sources) {
        for (auto const& menu : model.children)
            CollectCommands(menu, model.enabled, items);
    }
    return items;
}

void MenuActions::Remove(std::string const& name) {
    auto found = m_actions.find(name);
    if (found == m_actions.end())
        return;
    g_action_map_remove_action(G_ACTION_MAP(m_group.get()), name.c_str());
    m_actions.erase(found);
}

void MenuActions::CollectCommands(MenuModel const& menu, bool enabledAbove,
                                  std::map<std::string, Item>& items) {
    if (!menu.visible || menu.IsSeparator())
        return;
    // The enabled state passes downward: an item counts as enabled only when it and every menu
    // above it are enabled. The first call passes the bar's own flag.
    bool enabled = enabledAbove && menu.enabled;
    if (!IsCommand(menu)) {
        for (auto const& child : menu.children)
            CollectCommands(child, enabled, items);
        return;
    }
    if (!HasActionName(menu)) {
        g_warning("The menu item \"%s\" cannot be a GTK action (its name must be letters, digits, '-' or "
                  "'.'); it is shown disabled.",
                  menu.name.c_str());
        return;
    }
    auto& item = items[menu.name];
    // Being enabled in any bar is enough. For example, "Copy" disabled in the application's bar
    // but enabled in a window's bar gives an enabled action.
    item.enabled = item.enabled || enabled;
    // The first non-empty accelerator is kept; if the first occurrence of a name has none, a later
    // one fills it in.
    if (item.accelerator.empty())
        item.accelerator = Accelerator(menu.shortcut);
}

} // namespace framework::toolkit::gtk
