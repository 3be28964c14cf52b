/*
 * Gives each menu accessor one path: MenuItemNamed reads the window's menu bar at the moment of
 * the call, throws when there is none, and looks the name up in it, casting the result to the
 * item's class. Only FileQuit asks for the quit-item class. Layout installs MainMenuBar and
 * Event_Opening then sets the window's menu bar to null, so from the Opening event on each
 * accessor throws rather than returning an item.
 */
#include "runtime/Cast.h"
#include "runtime/Exceptions.h"
#include "window/Window1.h"

#include <string_view>

namespace dorvo {

using framework::DesktopMenuItem;
using framework::DesktopQuitMenuItem;
using framework::Ref;

namespace {

// The item named `name` in the window's own menu bar as it is now, as an object of class T.
template <class T>
Ref<T> MenuItemNamed(framework::DesktopWindow const& window, std::string_view name) {
    // Not cached: a bar set or cleared later is what the next call sees.
    Ref<framework::DesktopMenuBar> bar = window.MenuBar();
    if (!bar)
        throw framework::NilObjectException("The window has no menu bar in which to find " +
                                            std::string(name));
    return framework::ClassCast<T>(bar->_Lookup(name));
}

} // namespace

Ref<DesktopMenuItem> Window1::HelpMenu() {
    return MenuItemNamed<DesktopMenuItem>(*this, "HelpMenu");
}

Ref<DesktopMenuItem> Window1::EditMenu() {
    return MenuItemNamed<DesktopMenuItem>(*this, "EditMenu");
}

Ref<DesktopMenuItem> Window1::EditSelectAll() {
    return MenuItemNamed<DesktopMenuItem>(*this, "EditSelectAll");
}

Ref<DesktopMenuItem> Window1::EditSeparator2() {
    return MenuItemNamed<DesktopMenuItem>(*this, "EditSeparator2");
}

Ref<DesktopMenuItem> Window1::EditClear() {
    return MenuItemNamed<DesktopMenuItem>(*this, "EditClear");
}

Ref<DesktopMenuItem> Window1::EditPaste() {
    return MenuItemNamed<DesktopMenuItem>(*this, "EditPaste");
}

Ref<DesktopMenuItem> Window1::EditCopy() {
    return MenuItemNamed<DesktopMenuItem>(*this, "EditCopy");
}

Ref<DesktopMenuItem> Window1::EditCut() {
    return MenuItemNamed<DesktopMenuItem>(*this, "EditCut");
}

Ref<DesktopMenuItem> Window1::EditSeparator1() {
    return MenuItemNamed<DesktopMenuItem>(*this, "EditSeparator1");
}

Ref<DesktopMenuItem> Window1::EditUndo() {
    return MenuItemNamed<DesktopMenuItem>(*this, "EditUndo");
}

Ref<DesktopMenuItem> Window1::FileMenu() {
    return MenuItemNamed<DesktopMenuItem>(*this, "FileMenu");
}

Ref<DesktopQuitMenuItem> Window1::FileQuit() {
    return MenuItemNamed<DesktopQuitMenuItem>(*this, "FileQuit");
}

} // namespace dorvo
