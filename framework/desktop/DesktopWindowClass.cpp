/*
 * Builds, once, the class record through which program code reaches DesktopWindow: its name, the
 * event names, the virtual operations bound to member functions, the property setters, a
 * DefaultEvent attribute, and private members for framework and generated code. Record creates it
 * on first call on top of Object's record. kOperations is used twice, for the operation list and
 * for the virtual slots, so its row order is the slot order. A null routine marks an operation
 * this platform does not offer. Each table's length is fixed by a static_assert, so adding or
 * removing a row requires updating the count.
 */
#include "desktop/DesktopWindow.h"

#include "desktop/DesktopUIControl.h"
#include "desktop/RecordTables.h"
#include "runtime/Exceptions.h"
#include "runtime/LazyClassRecord.h"

#include <string>

namespace framework {

namespace {

using W = DesktopWindow;

// The events this framework raises on a window.
constexpr std::string_view kEvents[] = {
    "Activated",      "CancelClosing", "Closing", "ConstructContextualMenu",
    "CreateControls", "Deactivated",   "Layout",  "Maximized",
    "Minimized",      "Moved",         "Opening", "Resized",
    "Resizing",       "Restored",
};
// Adding or removing an event name must change this count too.
static_assert(std::size(kEvents) == 14);

// The __New routine: the class record arrives as an untyped pointer, and that record's New makes
// the instance.
Ref<Object> NewOfClass(void* record) {
    // A nil record raises instead of being dereferenced.
    if (!record)
        throw NilObjectException("__New needs a class record");
    return static_cast<ClassRecord const*>(record)->New();
}

// The virtual operations of a window, in slot order. Drag-and-drop acceptors, picture caching, drawing
// into a picture, iterating the controls and modal windows are not offered on this platform: their rows
// have no routine, and invoking them raises UnsupportedOperationException.
constexpr Operation kOperations[] = {
    {"AcceptFileDrop", "String", "", "DesktopWindow", nullptr},
    {"AcceptPictureDrop", "", "", "DesktopWindow", nullptr},
    {"AcceptRawDataDrop", "String", "", "DesktopWindow", nullptr},
    {"AcceptTextDrop", "", "", "DesktopWindow", nullptr},
    {"AddControl", "DesktopUIControl", "", "DesktopWindow", CallMember<&W::AddControl>},
    {"BitmapForCaching", "Integer, Integer", "Picture", "DesktopWindow", nullptr},
    {"Close", "", "", "DesktopWindow", CallMember<&W::Close>},
    {"Constructor", "", "", "DesktopWindow", CallMember<&W::Constructor>},
    {"Control", "Integer", "Object", "DesktopWindow", CallMember<&W::Control>},
    {"ControlAt", "Integer", "Object", "DesktopWindow", CallMember<&W::ControlAt>},
    {"Controls", "", "Iterable", "DesktopWindow", nullptr},
    {"DrawInto", "Graphics, Integer, Integer", "", "DesktopWindow", nullptr},
    {"FocusNext", "", "", "DesktopWindow", CallMember<&W::FocusNext>},
    {"FocusPrevious", "", "", "DesktopWindow", CallMember<&W::FocusPrevious>},
    {"Hide", "", "", "DesktopWindow", CallMember<&W::Hide>},
    {"Maximize", "", "", "DesktopWindow", CallMember<&W::Maximize>},
    {"Minimize", "", "", "DesktopWindow", CallMember<&W::Minimize>},
    {"Refresh", "Boolean", "", "DesktopWindow", CallMember<static_cast<void (W::*)(bool)>(&W::Refresh)>},
    {"Refresh", "Integer, Integer, Integer, Integer, Boolean", "", "DesktopWindow",
     CallMember<static_cast<void (W::*)(std::int64_t, std::int64_t, std::int64_t, std::int64_t, bool)>(
         &W::Refresh)>},
    {"Restore", "", "", "DesktopWindow", CallMember<&W::Restore>},
    {"SetFocus", "", "", "DesktopWindow", CallMember<&W::SetFocus>},
    {"Show", "DesktopWindow", "", "DesktopWindow", CallMember<&W::Show>},
    {"ShowModal", "DesktopWindow", "", "DesktopWindow", nullptr},
    // The constructor's other name: it builds the window as Constructor does.
    {"Window", "", "", "DesktopWindow", CallMember<&W::Constructor>, Visibility::Protected},
    {"_AddControl", "String, Object", "", "DesktopWindow", CallMember<&W::_AddControl>},
    {"_AddMenuHandler", "String, Ptr", "", "DesktopWindow", CallMember<&W::_AddMenuHandler>},
    {"_ControlByName", "String", "Object", "DesktopWindow", CallMember<&W::_ControlByName>},
    {"_ControlByNameIndex", "String, Integer", "Object", "DesktopWindow",
     CallMember<&W::_ControlByNameIndex>},
    {"_DependencyList", "", "", "DesktopWindow", CallMember<&W::_DependencyList>},
    {"_Move", "Integer, Integer, Integer, Integer", "", "DesktopWindow", CallMember<&W::_Move>},
    {"__New", "ClassRecord", "Object", "DesktopWindow", CallRoutine<&NewOfClass>},
};
// 31 rows; the two Refresh rows pick their overloads with an explicit static_cast of the member
// pointer.
static_assert(std::size(kOperations) == 31);

// Each row binds a property name and type to its setter; Type and DefaultLocation are 64-bit
// enumeration codes whose setters check the range.
constexpr Property kProperties[] = {
    {.name = "Width", .type = PropertyType::Integer, .set = PropertySetter<&W::SetWidth>},
    {.name = "Height", .type = PropertyType::Integer, .set = PropertySetter<&W::SetHeight>},
    {.name = "MinimumWidth", .type = PropertyType::Integer, .set = PropertySetter<&W::SetMinimumWidth>},
    {.name = "MinimumHeight", .type = PropertyType::Integer, .set = PropertySetter<&W::SetMinimumHeight>},
    {.name = "MaximumWidth", .type = PropertyType::Integer, .set = PropertySetter<&W::SetMaximumWidth>},
    {.name = "MaximumHeight", .type = PropertyType::Integer, .set = PropertySetter<&W::SetMaximumHeight>},
    {.name = "Type", .type = PropertyType::Enumeration64, .set = PropertySetter<&W::SetType>},
    {.name = "Title", .type = PropertyType::Text, .set = PropertySetter<&W::SetTitle>},
    {.name = "HasCloseButton", .type = PropertyType::Boolean, .set = PropertySetter<&W::SetHasCloseButton>},
    {.name = "HasMaximizeButton",
     .type = PropertyType::Boolean,
     .set = PropertySetter<&W::SetHasMaximizeButton>},
    {.name = "HasMinimizeButton",
     .type = PropertyType::Boolean,
     .set = PropertySetter<&W::SetHasMinimizeButton>},
    {.name = "HasFullScreenButton",
     .type = PropertyType::Boolean,
     .set = PropertySetter<&W::SetHasFullScreenButton>},
    {.name = "Resizeable", .type = PropertyType::Boolean, .set = PropertySetter<&W::SetResizeable>},
    {.name = "FullScreen", .type = PropertyType::Boolean, .set = PropertySetter<&W::SetFullScreen>},
    {.name = "DefaultLocation",
     .type = PropertyType::Enumeration64,
     .set = PropertySetter<&W::SetDefaultLocation>},
    {.name = "Visible", .type = PropertyType::Boolean, .set = PropertySetter<&W::SetVisible>},
    {.name = "HasBackgroundColor",
     .type = PropertyType::Boolean,
     .set = PropertySetter<&W::SetHasBackgroundColor>},
};
// The count of settable properties.
static_assert(std::size(kProperties) == 17);

// _RaiseEvent through the member list: the event's name, with no further arguments.
Value RaiseEventMember(Object* self, std::span<Value const> args) {
    // Recovers the window from the untyped receiver.
    auto& window = invoke_detail::Receiver<DesktopWindow>(self);
    // Only the first argument, converted to text at position 0, is used; an event raised this way
    // gets no arguments.
    return window._RaiseEvent(invoke_detail::FromValue<std::string>(args.front(), 0));
}

// A Value holds no array, so the member list cannot hand _GetControlArray's answer over.
Value ControlArrayMember(Object*, std::span<Value const>) {
    // Always throws, whatever the receiver or arguments.
    throw UnsupportedOperationException("DesktopWindow._GetControlArray answers with an array, which a call "
                                        "through the member list cannot give");
}

} // namespace

ClassRecord& DesktopWindow::Record() {
    // Function-local, so the record is built on the first call and reused afterwards; Object's
    // record is the parent.
    static LazyClassRecord record;
    return record.Get(&Object::Record, [](ClassRecord& self) {
        // Name, events, operations, properties and the DefaultEvent attribute are set on the
        // record in one chain.
        self.SetName("DesktopWindow")
            .DeclareEvents(kEvents)
            .AddOperations(kOperations)
            .SetProperties(kProperties)
            .AddAttribute({"DefaultEvent", "Opening"});
        // Virtual members come from the same rows as the operations, so their slots follow the
        // table's order.
        AddVirtualMembers(self, kOperations);
        // The members that only the framework and the program's generated code call, after the operations'.
        Member const privateMembers[] = {
            {.name = "_GetControl",
             .visibility = Visibility::Private,
             .parameters = "String",
             .result = "DesktopControl",
             .routine = CallMember<&W::_GetControl>},
            {.name = "_GetControlArray",
             .visibility = Visibility::Private,
             .parameters = "String",
             .result = "DesktopControl()",
             .routine = ControlArrayMember},
            {.name = "_RaiseEvent",
             .visibility = Visibility::Private,
             .parameters = "String",
             .result = "Variant",
             .routine = RaiseEventMember},
            {.name = "_FocusedControl",
             .visibility = Visibility::Private,
             .result = "DesktopUIControl",
             .routine = CallMember<&W::_FocusedControl>},
        };
        // Added after the virtual members, so these four follow the operations; _GetControlArray
        // always raises through ControlArrayMember.
        self.AddMembers(privateMembers);
    });
}

} // namespace framework
