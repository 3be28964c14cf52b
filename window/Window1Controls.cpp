/*
 * Builds the window's two controls, an HTML viewer and a text area, and wires the viewer to the
 * Edit menu and to this window's handlers. _CreateControls0 makes each control through its class
 * record, runs its constructor and registers it under its name. From then on it reaches the
 * control only through _ControlByName, so each registration must come before any lookup of that
 * name. The viewer's Opening handler fills it with the page text, using a temporary folder item as
 * the page's base.
 */
#include "desktop/ColorGroup.h"
#include "io/FolderItem.h"
#include "page/dorvodisplayONE.h"
#include "runtime/Cast.h"
#include "runtime/Delegate.h"
#include "runtime/Exceptions.h"
#include "window/SettingsLists.h"
#include "window/Window1.h"

#include <string_view>

namespace dorvo {

using framework::CallMember;
using framework::ClassCast;
using framework::ColorGroup;
using framework::ControlEvent;
using framework::Delegate;
using framework::DesktopHTMLViewer;
using framework::DesktopTextArea;
using framework::Ref;
using framework::Routine;

namespace {

// The Edit menu's items whose commands are offered to the viewer's own edit actions.
struct EditBinding {
    std::string_view menuItem;
    Routine action;
};
// Five pairs of an Edit item name and a viewer member; the loop in _CreateControls0 registers one
// menu handler per pair, keyed by the item name.
EditBinding const kEditBindings[] = {
    {"EditClear", CallMember<&DesktopHTMLViewer::_EditClear_Action>},
    {"EditCopy", CallMember<&DesktopHTMLViewer::_EditCopy_Action>},
    {"EditCut", CallMember<&DesktopHTMLViewer::_EditCut_Action>},
    {"EditPaste", CallMember<&DesktopHTMLViewer::_EditPaste_Action>},
    {"EditSelectAll", CallMember<&DesktopHTMLViewer::_EditSelectAll_Action>},
};

// The parameter list given with both viewer event handlers: one DesktopHTMLViewer, as
// HTMLViewer1_Opening and HTMLViewer1_FocusReceived take.
constexpr std::string_view kViewerEventSignature = "( DesktopHTMLViewer )";

// Used for the text area's colours: 0xFFFFFF for its background and 0 for its text.
Ref<ColorGroup> NewColorGroup(std::uint64_t color) {
    auto group = ClassCast<ColorGroup>(ColorGroup::Record().New());
    group->Constructor(framework::Color(color));
    return group;
}

} // namespace

void Window1::CreateControls() {
    _CreateControls0();
}

// Every use of a control is a fresh lookup by name: the window, not this routine, holds the controls.
void Window1::_CreateControls0() {
    {
        auto viewer = ClassCast<DesktopHTMLViewer>(DesktopHTMLViewer::Record().New());
        viewer->Constructor();
        // Registration comes first, because every later step in this routine finds the viewer only
        // by this name.
        _AddControl("HTMLViewer1", viewer);
    }
    _SetProperties(ClassCast<DesktopHTMLViewer>(_ControlByName("HTMLViewer1")).get(),
                   settings_lists::kViewerList);

    // For each binding, the action becomes a delegate on the viewer with a no-argument,
    // Boolean-returning signature. Its entry is registered on that same viewer under the item
    // name; control and target are two lookups of one viewer.
    for (auto const& binding : kEditBindings) {
        Ref<DesktopHTMLViewer> control = ClassCast<DesktopHTMLViewer>(_ControlByName("HTMLViewer1"));
        Ref<DesktopHTMLViewer> target = ClassCast<DesktopHTMLViewer>(_ControlByName("HTMLViewer1"));
        auto action =
            Delegate::ForMethod(target, binding.action, "(  ) as Boolean", Delegate::Purpose::PlainCall);
        control->_AddMenuHandler(binding.menuItem, action->Entry());
    }

    // Opening and FocusReceived from the viewer go to this window's methods, through delegates
    // bound to this window.
    ClassCast<DesktopHTMLViewer>(_ControlByName("HTMLViewer1"))
        ->_AddEventHandler(static_cast<std::int64_t>(ControlEvent::Opening),
                           Delegate::ForMethod(Ref<Object>(this), CallMember<&Window1::HTMLViewer1_Opening>,
                                               kViewerEventSignature, Delegate::Purpose::EventHandler));
    ClassCast<DesktopHTMLViewer>(_ControlByName("HTMLViewer1"))
        ->_AddEventHandler(static_cast<std::int64_t>(ControlEvent::FocusReceived),
                           Delegate::ForMethod(Ref<Object>(this),
                                               CallMember<&Window1::HTMLViewer1_FocusReceived>,
                                               kViewerEventSignature, Delegate::Purpose::EventHandler));

    {
        auto textArea = ClassCast<DesktopTextArea>(DesktopTextArea::Record().New());
        textArea->Constructor();
        _AddControl("TextArea1", textArea);
    }
    ClassCast<DesktopTextArea>(_ControlByName("TextArea1"))->SetBackgroundColor(NewColorGroup(0xFFFFFF));
    ClassCast<DesktopTextArea>(_ControlByName("TextArea1"))->SetTextColor(NewColorGroup(0));
    // Last: the list holds no colour, so white and black stay.
    _SetProperties(ClassCast<DesktopTextArea>(_ControlByName("TextArea1")).get(),
                   settings_lists::kTextAreaList);
}

// Opening treats an empty result here as a missing viewer and throws.
Ref<DesktopHTMLViewer> Window1::HTMLViewer1() {
    return ClassCast<DesktopHTMLViewer>(_ControlByName("HTMLViewer1"));
}

Ref<DesktopTextArea> Window1::TextArea1() {
    return ClassCast<DesktopTextArea>(_ControlByName("TextArea1"));
}

// The page goes into the window's own viewer, whichever viewer raised the event.
void Window1::HTMLViewer1_Opening(Ref<DesktopHTMLViewer>) {
    Ref<framework::FolderItem> baseFile = framework::GetTemporaryFolderItem();
    Ref<DesktopHTMLViewer> viewer = HTMLViewer1();
    if (!viewer)
        throw framework::NilObjectException("The window has no control HTMLViewer1");
    framework::SharedText const page = dorvodisplayONE::dorvodisplayONE();
    viewer->LoadPage(page, baseFile);
}

void Window1::HTMLViewer1_FocusReceived(Ref<DesktopHTMLViewer>) {}

} // namespace dorvo
