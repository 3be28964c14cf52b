#include "desktop/ColorGroup.h"
#include "menus/MainMenuBar.h"
#include "runtime/Cast.h"
#include "runtime/Exceptions.h"
#include "window/SettingsLists.h"
#include "window/Window1.h"

namespace dorvo {

using framework::Ref;

namespace {

constexpr framework::Color kWhite{0xFFFFFF};

// The display window as the accessor gives it; the handlers act on that window, which is their own.
Ref<Window1> DisplayWindow() {
    Ref<Window1> window = ::Window1();
    if (!window)
        throw framework::NilObjectException("There is no display window");
    return window;
}

} // namespace

void Window1::Layout() {
    auto background = framework::ClassCast<framework::ColorGroup>(framework::ColorGroup::Record().New());
    background->Constructor(kWhite);
    SetBackgroundColor(background);
    SetMenuBar(::MainMenuBar());
    // Last: the list holds neither the colour nor the menu bar, and leaves full screen off.
    _SetProperties(this, settings_lists::kWindowList);
}

void Window1::Event_Opening() {
    DisplayWindow()->SetFullScreen(true);
    // The application keeps its menu bar; only the window gives up its own.
    SetMenuBar(nullptr);
}

void Window1::Event_Minimized() {
    DisplayWindow()->Close();
}

void Window1::Event_Resizing() {}

void Window1::Event_Resized() {}

void Window1::Event_Moved() {}

bool Window1::Event_ConstructContextualMenu(Ref<framework::DesktopMenuItem>, std::int64_t, std::int64_t) {
    return false;
}

} // namespace dorvo
