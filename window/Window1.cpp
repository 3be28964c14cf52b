/*
 * Builds the class record of Window1 on top of DesktopWindow's record. The record holds the class
 * name and factory, the 25 own operations in slot order, the same operations as virtual members, a
 * private IsEventImplemented member, and the binding of each handled window event to its
 * operation. Window1() at the end is the global accessor: it returns the window the runtime
 * already holds under the class name, or builds one from this record.
 */
#include "window/Window1.h"

#include "desktop/RecordTables.h"
#include "runtime/Cast.h"
#include "runtime/EventQuery.h"
#include "runtime/LazyClassRecord.h"

#include <string>

namespace dorvo {

using framework::CallMember;
using framework::ClassRecord;
using framework::HandlerSlot;
using framework::Member;
using framework::Operation;
using framework::Visibility;

namespace {

// The window's own virtual operations, after the 31 of DesktopWindow, in slot order.
Operation const kOwnOperations[] = {
    {"Layout", "", "", "Window1", CallMember<&Window1::Layout>},
    {"CreateControls", "", "", "Window1", CallMember<&Window1::CreateControls>},
    {.name = "_CreateControls0",
     .definedBy = "Window1",
     .routine = CallMember<&Window1::_CreateControls0>,
     .hidden = true},
    {"HTMLViewer1", "", "DesktopHTMLViewer", "Window1", CallMember<&Window1::HTMLViewer1>},
    {"TextArea1", "", "DesktopTextArea", "Window1", CallMember<&Window1::TextArea1>},
    {"HTMLViewer1_Opening", "DesktopHTMLViewer", "", "Window1", CallMember<&Window1::HTMLViewer1_Opening>},
    {"HTMLViewer1_FocusReceived", "DesktopHTMLViewer", "", "Window1",
     CallMember<&Window1::HTMLViewer1_FocusReceived>},
    {"HelpMenu", "", "DesktopMenuItem", "Window1", CallMember<&Window1::HelpMenu>},
    {"EditMenu", "", "DesktopMenuItem", "Window1", CallMember<&Window1::EditMenu>},
    {"EditSelectAll", "", "DesktopMenuItem", "Window1", CallMember<&Window1::EditSelectAll>},
    {"EditSeparator2", "", "DesktopMenuItem", "Window1", CallMember<&Window1::EditSeparator2>},
    {"EditClear", "", "DesktopMenuItem", "Window1", CallMember<&Window1::EditClear>},
    {"EditPaste", "", "DesktopMenuItem", "Window1", CallMember<&Window1::EditPaste>},
    {"EditCopy", "", "DesktopMenuItem", "Window1", CallMember<&Window1::EditCopy>},
    {"EditCut", "", "DesktopMenuItem", "Window1", CallMember<&Window1::EditCut>},
    {"EditSeparator1", "", "DesktopMenuItem", "Window1", CallMember<&Window1::EditSeparator1>},
    {"EditUndo", "", "DesktopMenuItem", "Window1", CallMember<&Window1::EditUndo>},
    {"FileMenu", "", "DesktopMenuItem", "Window1", CallMember<&Window1::FileMenu>},
    {"FileQuit", "", "DesktopQuitMenuItem", "Window1", CallMember<&Window1::FileQuit>},
    {"Event_Opening", "", "", "Window1", CallMember<&Window1::Event_Opening>},
    {"Event_Minimized", "", "", "Window1", CallMember<&Window1::Event_Minimized>},
    {"Event_Resizing", "", "", "Window1", CallMember<&Window1::Event_Resizing>},
    {"Event_Resized", "", "", "Window1", CallMember<&Window1::Event_Resized>},
    {"Event_Moved", "", "", "Window1", CallMember<&Window1::Event_Moved>},
    {"Event_ConstructContextualMenu", "DesktopMenuItem, Integer, Integer", "Boolean", "Window1",
     CallMember<&Window1::Event_ConstructContextualMenu>},
};
// Pins the count, because slots follow table position after the 31 inherited ones; adding or
// removing an operation fails the build until this number is updated.
static_assert(std::size(kOwnOperations) == 25);

// The window events the class answers, and the operation that answers each.
HandlerSlot const kEventBindings[] = {
    {"Layout", CallMember<&Window1::Layout>},
    {"CreateControls", CallMember<&Window1::CreateControls>},
    {"Opening", CallMember<&Window1::Event_Opening>},
    {"Minimized", CallMember<&Window1::Event_Minimized>},
    {"Resizing", CallMember<&Window1::Event_Resizing>},
    {"Resized", CallMember<&Window1::Event_Resized>},
    {"Moved", CallMember<&Window1::Event_Moved>},
    {"ConstructContextualMenu", CallMember<&Window1::Event_ConstructContextualMenu>},
};

} // namespace

ClassRecord& Window1::Record() {
    // A function-local static, so every call shares one record; Get receives DesktopWindow's
    // record accessor as the parent and the lambda that fills this record.
    static framework::LazyClassRecord record;
    return record.Get(&framework::DesktopWindow::Record, [](ClassRecord& self) {
        // This same string is what Window1() looks up with _GetImplicitDesktopWindow.
        self.SetName("Window1.Window1")
            .SetFactory(&framework::NewObject<Window1>)
            .MarkAsProgramClass()
            .AddOperations(kOwnOperations);
        framework::AddVirtualMembers(self, kOwnOperations);
        Member const eventQuery{.name = "IsEventImplemented",
                                .visibility = Visibility::Private,
                                .parameters = "String",
                                .result = "Boolean",
                                .routine = CallMember<&Window1::IsEventImplemented>};
        // A span of one element over eventQuery.
        self.AddMembers({&eventQuery, 1});
        // Event names drop the Event_ prefix of their operations, while Layout and CreateControls
        // are bound under their own names; the menu and control operations get no binding here.
        for (auto const& binding : kEventBindings)
            self.BindHandler(binding.event, binding.handler);
        // Opening is marked as the class's default event.
        self.AddAttribute({"DefaultEvent", "Opening"});
    });
}

bool Window1::IsEventImplemented(std::string_view eventName) const {
    // The string_view is copied into a std::string so a null-terminated pointer is passed; that
    // pointer lives until the end of the full expression, which covers the call.
    return framework::_RuntimeIsEventHandled(this, "Window1", std::string(eventName).c_str(), true);
}

} // namespace dorvo

// Returns the implicit Window1, which is the instance the runtime already holds under
// Window1.Window1 when there is one.
framework::Ref<dorvo::Window1> Window1() {
    using dorvo::Window1;
    framework::Ref<framework::Object> window =
        framework::DesktopWindow::_GetImplicitDesktopWindow("Window1.Window1");
    if (!window) {
        // A new object comes from the record's factory, NewObject<Window1>, and is cast to
        // DesktopWindow so that Constructor can be called before the object is stored.
        auto made = framework::ClassCast<framework::DesktopWindow>(Window1::Record().New());
        made->Constructor();
        window = made;
    }
    // Casts the stored Object back to Window1 for the caller.
    return framework::ClassCast<Window1>(window);
}
