#pragma once

#include "toolkit/MenuModel.h"
#include "toolkit/gtk/GlibPtr.h"
#include "toolkit/gtk/SignalHandlers.h"

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace framework::toolkit::gtk {

// The GMenu of a menu bar: one submenu per visible top-level entry, sections split at separators, each
// command item bound to the action "app.<Name>" and showing its accelerator. Invisible entries are left
// out.
GlibPtr<GMenu> BuildMenuBar(MenuModel const& bar);

// The command items of every installed menu bar (the application's and each window's) as actions of one
// group, "app.<Name>", with their accelerators. An item's action is enabled when the item and every menu
// above it are enabled in some installed bar; its accelerator is the first one given. Activating an action
// hands its name to `onCommand`. The quit item is an ordinary command.
//
// Each attached window carries the group and a shortcut controller of the accelerators, so that no
// application object has to be registered on the session bus at start-up. The controller runs in the
// window's capture phase, before the focused widget sees the key: Ctrl+A and Ctrl+C reach the menu command
// even while a web view has the focus. A disabled action takes no key: the key goes on to the focused
// widget.
class MenuActions {
public:
    explicit MenuActions(std::function<void(std::string const&)> onCommand);
    MenuActions(MenuActions const&) = delete;
    MenuActions& operator=(MenuActions const&) = delete;
    ~MenuActions();

    // Installs the bar `model` for `source` (replacing what that source installed before); nullptr removes
    // the source's bar.
    void Install(void const* source, MenuModel const* model);
    // Gives `window` the actions and the accelerators, as they are now and as they change.
    void Attach(GtkWindow* window);

private:
    struct Item {
        bool enabled{false};
        std::string accelerator;
    };
    struct Action {
        GlibPtr<GSimpleAction> action;
        SignalHandlers handlers;
    };

    static void on_activate(GSimpleAction* action, GVariant*, gpointer self) noexcept;
    static void CollectCommands(MenuModel const& menu, bool enabledAbove, std::map<std::string, Item>& items);
    std::map<std::string, Item> CollectItems() const;
    void Remove(std::string const& name);
    void RebuildShortcuts(std::map<std::string, Item> const& items);

    std::function<void(std::string const&)> m_onCommand;
    GlibPtr<GSimpleActionGroup> m_group;
    // The accelerators as GtkShortcuts, shared by the controller of every attached window.
    GlibPtr<GListStore> m_shortcuts;
    std::vector<std::pair<void const*, MenuModel>> m_sources;
    std::map<std::string, Action> m_actions;
};

} // namespace framework::toolkit::gtk
