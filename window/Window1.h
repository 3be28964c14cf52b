#pragma once

#include "desktop/DesktopHTMLViewer.h"
#include "desktop/DesktopMenuItem.h"
#include "desktop/DesktopTextArea.h"
#include "desktop/DesktopWindow.h"

#include <cstdint>
#include <string_view>

namespace dorvo {

// The display window: it shows the page in its HTML viewer, full screen, and closes when minimized. It adds
// operations only; the framework's window holds all its state. Its events reach it through the handler
// table of its class record.
class Window1 final : public framework::DesktopWindow {
public:
    Window1() = default;

    // Building events.
    virtual void Layout();
    virtual void CreateControls();
    virtual void _CreateControls0();

    // The controls, looked up by name on every call.
    virtual framework::Ref<framework::DesktopHTMLViewer> HTMLViewer1();
    virtual framework::Ref<framework::DesktopTextArea> TextArea1();

    // The viewer's events.
    virtual void HTMLViewer1_Opening(framework::Ref<framework::DesktopHTMLViewer> viewer);
    virtual void HTMLViewer1_FocusReceived(framework::Ref<framework::DesktopHTMLViewer> viewer);

    // The menus and items of the window's menu bar, looked up by name in it on every call.
    virtual framework::Ref<framework::DesktopMenuItem> HelpMenu();
    virtual framework::Ref<framework::DesktopMenuItem> EditMenu();
    virtual framework::Ref<framework::DesktopMenuItem> EditSelectAll();
    virtual framework::Ref<framework::DesktopMenuItem> EditSeparator2();
    virtual framework::Ref<framework::DesktopMenuItem> EditClear();
    virtual framework::Ref<framework::DesktopMenuItem> EditPaste();
    virtual framework::Ref<framework::DesktopMenuItem> EditCopy();
    virtual framework::Ref<framework::DesktopMenuItem> EditCut();
    virtual framework::Ref<framework::DesktopMenuItem> EditSeparator1();
    virtual framework::Ref<framework::DesktopMenuItem> EditUndo();
    virtual framework::Ref<framework::DesktopMenuItem> FileMenu();
    virtual framework::Ref<framework::DesktopQuitMenuItem> FileQuit();

    // Window events.
    virtual void Event_Opening();
    virtual void Event_Minimized();
    virtual void Event_Resizing();
    virtual void Event_Resized();
    virtual void Event_Moved();
    virtual bool Event_ConstructContextualMenu(framework::Ref<framework::DesktopMenuItem> base,
                                               std::int64_t x, std::int64_t y);

    static framework::ClassRecord& Record();

private:
    bool IsEventImplemented(std::string_view eventName) const;
};

} // namespace dorvo

// The display window's single instance: the window the framework keeps under "Window1.Window1", or a new
// one, made and constructed, when it keeps none.
framework::Ref<dorvo::Window1> Window1();
