#pragma once

#include "desktop/DesktopMenuBar.h"

namespace dorvo {

// The program's menu bar: File (Quit), Edit (Undo, Cut, Copy, Paste, Delete, Select All) and an empty
// Help menu. One instance per run, made by the accessor ::MainMenuBar() on its first call.
class MainMenuBar final : public framework::DesktopMenuBar {
public:
    using DesktopMenuBar::Constructor;
    // Builds the menu tree: File, then Edit, then Help.
    void Constructor() override;

    // The building methods of the File, Edit and Help menus.
    virtual void Untitled0();
    virtual void Untitled1();
    virtual void Untitled2();

    // The single instance; nil until the accessor has built a whole bar.
    static framework::Ref<MainMenuBar> _implicitInstance;

    static framework::ClassRecord& Record();
};

} // namespace dorvo

// The menu bar's single instance, built on the first call.
framework::Ref<dorvo::MainMenuBar> MainMenuBar();
