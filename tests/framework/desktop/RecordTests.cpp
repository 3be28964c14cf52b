/*
 * Checks the class records that describe the desktop classes to the runtime. A record lists its
 * operations with their parameter lists and whether a routine backs them, its events, its members
 * with slots and visibility, its interfaces and attributes, its base chain, and whether New can
 * make an instance. Rows and EventNames flatten a record into comparable lists.
 * ExpectUnofferedOperationsRaise calls every operation that has no routine through the record with
 * default arguments. Several tests also call operations and private members through Invoke on live
 * objects made by the DesktopRun fixture, then check the toolkit or the event log for the effect.
 */
#include "DesktopTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace desktop_tests {
namespace {

using RecordTest = DesktopRun;

// One operation as the tests compare it; offered is true when the record holds a routine for it.
struct Row {
    std::string name;
    std::string parameters;
    bool offered;
    // Defaulted equality lets whole vectors of rows be compared with EXPECT_EQ.
    friend bool operator==(Row const&, Row const&) = default;
    // Prints a row in failure messages as name(parameters), with " not offered" when no routine
    // backs it.
    friend std::ostream& operator<<(std::ostream& out, Row const& row) {
        return out << row.name << "(" << row.parameters << ")" << (row.offered ? "" : " not offered");
    }
};

// Rows keep the record's own order, so the expected lists below check order as well as content.
std::vector<Row> Rows(ClassRecord const& record) {
    std::vector<Row> rows;
    for (auto const& operation : record.Operations())
        rows.push_back(
            {std::string(operation.name), std::string(operation.parameters), operation.routine != nullptr});
    return rows;
}

// Event names in the order of the record's handler slots, which the control-event test uses as
// event numbers.
std::vector<std::string> EventNames(ClassRecord const& record) {
    std::vector<std::string> names;
    for (auto const& slot : record.Handlers())
        names.emplace_back(slot.event);
    return names;
}

// Every operation that is not offered raises UnsupportedOperationException when invoked through the record;
// the message names the class and the operation.
void ExpectUnofferedOperationsRaise(ClassRecord const& record, Object& target) {
    for (auto const& operation : record.Operations()) {
        if (operation.routine)
            continue;
        SCOPED_TRACE(operation.name);
        // Arity comes from the parameter text: empty text means none, otherwise one more than the
        // commas, so "String, Integer, Integer, Boolean" has three commas and gives four
        // arguments.
        auto const arity =
            operation.parameters.empty() ? 0 : std::ranges::count(operation.parameters, ',') + 1;
        // The values are default-constructed; only their number matters, as the call is expected
        // to raise.
        std::vector<Value> const args(static_cast<std::size_t>(arity));
        try {
            // Called by name through the record rather than on the object.
            record.Invoke(target, operation.name, args);
            ADD_FAILURE() << "no exception";
        } catch (UnsupportedOperationException const& raised) {
            // The message must contain ClassName.OperationName, for example
            // "DesktopApplication.HideTooltip".
            EXPECT_NE(raised.Message().find(std::string(record.Name()) + "." + std::string(operation.name)),
                      std::string::npos)
                << raised.Message();
        }
    }
}

TEST_F(RecordTest, TheApplicationHasItsTwentyOneOperationsElevenEventsAndTheNotificationInterface) {
    auto const& record = DesktopApplication::Record();
    // The expected operations are in byte order of name, so names beginning with an underscore
    // follow the capitalized ones and overloads sit together, ordered by parameter text. Nine of
    // the twenty-one have no routine.
    EXPECT_EQ(Rows(record), (std::vector<Row>{
                                {"AddTrayItem", "DesktopTrayItem", false},
                                {"AddTrayItem", "TrayItem", false},
                                {"DoEvents", "Integer", true},
                                {"HideTooltip", "", false},
                                {"NewDocument", "", true},
                                {"OpenDocument", "FolderItem", true},
                                {"RefreshMenuBar", "", true},
                                {"RemoveTrayItem", "DesktopTrayItem", false},
                                {"RemoveTrayItem", "TrayItem", false},
                                {"ShowTooltip", "String, Integer, Integer, Boolean", false},
                                {"Window", "Integer", true},
                                {"WindowAt", "Integer", true},
                                {"WindowCount", "", true},
                                {"Windows", "", false},
                                {"_AddMenuHandler", "String, Ptr", true},
                                {"_AddPollableObject", "_Pollable", false},
                                {"_DependencyList", "", true},
                                {"_DoSingleEvent", "Boolean", true},
                                {"_RemovePollableObject", "_Pollable", false},
                                {"_SanityCheckWDDM", "", true},
                                {"_x_SetVersionData",
                                 "Integer, Integer, Integer, Integer, Integer, String, String, String", true},
                            }));
    // Eleven events, in alphabetical order.
    EXPECT_EQ(EventNames(record), (std::vector<std::string>{
                                      "Activated", "AppearanceChanged", "AppleEventReceived", "CancelClosing",
                                      "Closing", "Deactivated", "DocumentCreated", "DocumentOpened",
                                      "MenuBarSelected", "Opening", "UnhandledException"}));

    // Members begin with the twenty-one operations, each in the slot equal to its index, and more
    // members follow.
    auto const members = record.Members();
    ASSERT_GT(members.size(), 21u);
    for (std::size_t slot = 0; slot < 21; ++slot)
        EXPECT_EQ(members[slot].slot, slot) << members[slot].name;
    // True only for a member found by name that is of the shared kind and has an empty slot.
    auto const shared = [&](std::string_view name) {
        auto found = std::ranges::find(members, name, &Member::name);
        return found != members.end() && found->kind == MemberKind::Shared && !found->slot;
    };
    EXPECT_TRUE(shared("_SetSupportsHiDPI"));
    EXPECT_TRUE(shared("_EnableDarkModeSupport"));
    // The interface's method also appears among the members.
    EXPECT_NE(std::ranges::find(members, "_MacOSNotificationReceived", &Member::name), members.end());

    // Exactly one interface, with exactly one method.
    ASSERT_EQ(record.Interfaces().size(), 1u);
    EXPECT_EQ(record.Interfaces()[0].name, "_MacOSDistributedNotifications.iNotify");
    ASSERT_EQ(record.Interfaces()[0].methods.size(), 1u);
    EXPECT_EQ(record.Interfaces()[0].methods[0].name, "_MacOSNotificationReceived");

    auto app = RegisterApp();
    // Each of the nine operations without a routine must raise through the record.
    ExpectUnofferedOperationsRaise(record, *app);
    // A shared member is called without a receiver.
    Value const on[] = {true};
    // Its effect lands on the toolkit, whose hiDPI flag turns on.
    record.Invoke(*app, "_SetSupportsHiDPI", on);
    EXPECT_TRUE(Toolkit().hiDPI);
}

TEST_F(RecordTest, TheWindowHasItsThirtyOneOperationsThirtyFiveMembersEventsAndDefaultEvent) {
    auto const& record = DesktopWindow::Record();
    // Thirty-one operations in the same byte order as the application's; eight have no routine.
    EXPECT_EQ(Rows(record), (std::vector<Row>{
                                {"AcceptFileDrop", "String", false},
                                {"AcceptPictureDrop", "", false},
                                {"AcceptRawDataDrop", "String", false},
                                {"AcceptTextDrop", "", false},
                                {"AddControl", "DesktopUIControl", true},
                                {"BitmapForCaching", "Integer, Integer", false},
                                {"Close", "", true},
                                {"Constructor", "", true},
                                {"Control", "Integer", true},
                                {"ControlAt", "Integer", true},
                                {"Controls", "", false},
                                {"DrawInto", "Graphics, Integer, Integer", false},
                                {"FocusNext", "", true},
                                {"FocusPrevious", "", true},
                                {"Hide", "", true},
                                {"Maximize", "", true},
                                {"Minimize", "", true},
                                {"Refresh", "Boolean", true},
                                {"Refresh", "Integer, Integer, Integer, Integer, Boolean", true},
                                {"Restore", "", true},
                                {"SetFocus", "", true},
                                {"Show", "DesktopWindow", true},
                                {"ShowModal", "DesktopWindow", false},
                                {"Window", "", true},
                                {"_AddControl", "String, Object", true},
                                {"_AddMenuHandler", "String, Ptr", true},
                                {"_ControlByName", "String", true},
                                {"_ControlByNameIndex", "String, Integer", true},
                                {"_DependencyList", "", true},
                                {"_Move", "Integer, Integer, Integer, Integer", true},
                                {"__New", "ClassRecord", true},
                            }));

    auto const members = record.Members();
    // Thirty-five members: the thirty-one operations in their slots, then four private members
    // without slots.
    ASSERT_EQ(members.size(), 35u);
    for (std::size_t slot = 0; slot < 31; ++slot) {
        EXPECT_EQ(members[slot].slot, slot);
        // Every slotted member is public except Window, which is protected.
        EXPECT_EQ(members[slot].visibility,
                  members[slot].name == "Window" ? Visibility::Protected : Visibility::Public)
            << members[slot].name;
    }
    std::vector<std::string> privateMembers;
    for (std::size_t i = 31; i < 35; ++i) {
        EXPECT_EQ(members[i].visibility, Visibility::Private);
        EXPECT_FALSE(members[i].slot);
        privateMembers.emplace_back(members[i].name);
    }
    EXPECT_EQ(privateMembers, (std::vector<std::string>{"_GetControl", "_GetControlArray", "_RaiseEvent",
                                                        "_FocusedControl"}));

    auto const events = EventNames(record);
    // Only presence is checked here, not order or total count.
    for (auto event : {"Layout", "CreateControls", "Opening", "Minimized", "Resizing", "Resized", "Moved",
                       "ConstructContextualMenu", "Activated", "Deactivated", "Maximized", "Restored",
                       "CancelClosing", "Closing"})
        EXPECT_NE(std::ranges::find(events, event), events.end()) << event;
    // The attribute comes back as an optional string view.
    EXPECT_EQ(record.AttributeValue("DefaultEvent"), std::optional<std::string_view>("Opening"));

    auto window = OpenWindow();
    ExpectUnofferedOperationsRaise(record, *window);
    auto viewer = NewControl<DesktopHTMLViewer>("Viewer");
    // _AddControl takes the name and the control as an object reference; _GetControl then returns
    // the same viewer by that name, so private members work through the record.
    Value const add[] = {std::string("Viewer"), Ref<Object>(viewer)};
    record.Invoke(*window, "_AddControl", add);
    Value const name[] = {std::string("Viewer")};
    EXPECT_EQ(std::get<Ref<Object>>(record.Invoke(*window, "_GetControl", name)), viewer);
    EXPECT_THROW(record.Invoke(*window, "_GetControlArray", name), UnsupportedOperationException);
    Value const minimized[] = {std::string("Minimized")};
    // Raising an event by name through the record puts it last in the fixture's event log.
    record.Invoke(*window, "_RaiseEvent", minimized);
    EXPECT_EQ(Events().back(), "Minimized");
    // __New takes a class record as a raw pointer and returns a new object of that class, here a
    // text area made through the window.
    Value const newArea[] = {static_cast<void*>(&DesktopTextArea::Record())};
    EXPECT_EQ(&std::get<Ref<Object>>(record.Invoke(*window, "__New", newArea))->GetClass(),
              &DesktopTextArea::Record());
}

TEST_F(RecordTest, MenuClassesKeepTheItemsSlotsAndAppendWhatTheyAdd) {
    // Twenty-two operations, listed once per overload: three Constructor, two Handle, two PopUp
    // and two _Lookup.
    std::vector<std::string> const itemOperations = {"AddMenu",
                                                     "AddMenuAt",
                                                     "Child",
                                                     "Clone",
                                                     "Close",
                                                     "Constructor",
                                                     "Constructor",
                                                     "Constructor",
                                                     "Count",
                                                     "Handle",
                                                     "Handle",
                                                     "MenuAt",
                                                     "PopUp",
                                                     "PopUp",
                                                     "RemoveMenuAt",
                                                     "_DependencyList",
                                                     "_DisableEntirely",
                                                     "_Lookup",
                                                     "_Lookup",
                                                     "_SanityCheckMenuToAdd",
                                                     "_SelfEnable",
                                                     "_Swap"};
    auto names = [](ClassRecord const& record) {
        std::vector<std::string> result;
        for (auto const& operation : record.Operations())
            result.emplace_back(operation.name);
        return result;
    };
    EXPECT_EQ(names(DesktopMenuItem::Record()), itemOperations);
    // A quit item adds no operations, so its list is the item's.
    EXPECT_EQ(names(DesktopQuitMenuItem::Record()), itemOperations);

    auto barOperations = itemOperations;
    // The bar appends one operation after all of the item's, at index 22.
    barOperations.push_back("_InstallClone");
    auto const& bar = DesktopMenuBar::Record();
    EXPECT_EQ(names(bar), barOperations);
    // Index 15 is _DependencyList: the bar overrides it without moving it, while index 16,
    // _DisableEntirely, stays defined by the item.
    EXPECT_EQ(bar.Operations()[15].definedBy, "DesktopMenuBar") << "the override keeps the base's slot";
    EXPECT_EQ(bar.Operations()[16].definedBy, "DesktopMenuItem");
    // Twenty-three members, as many as its operations.
    EXPECT_EQ(bar.Members().size(), 23u);

    // Only the Handle and PopUp overloads lack a routine; every other operation is backed by one.
    for (auto const& operation : DesktopMenuItem::Record().Operations())
        EXPECT_EQ(operation.routine == nullptr, operation.name == "Handle" || operation.name == "PopUp")
            << operation.name;
    auto item = make<DesktopMenuItem>();
    ExpectUnofferedOperationsRaise(DesktopMenuItem::Record(), *item);
}

TEST_F(RecordTest, ControlEventsAreNumberedAcrossTheControlClassesBaseFirst) {
    struct Numbered {
        ControlEvent event;
        char const* name;
    };
    // Each event's enumerator value is its index in every control record's handler list. The three
    // DesktopControl events come first, then the seventeen DesktopUIControl adds.
    Numbered const numbering[] = {
        {ControlEvent::Closing, "Closing"},
        {ControlEvent::CreatePane, "CreatePane"},
        {ControlEvent::Opening, "Opening"},
        {ControlEvent::ConstructContextualMenu, "ConstructContextualMenu"},
        {ControlEvent::ContextualMenuItemSelected, "ContextualMenuItemSelected"},
        {ControlEvent::DragEnter, "DragEnter"},
        {ControlEvent::DragExit, "DragExit"},
        {ControlEvent::DragOver, "DragOver"},
        {ControlEvent::DropObject, "DropObject"},
        {ControlEvent::FocusLost, "FocusLost"},
        {ControlEvent::FocusReceived, "FocusReceived"},
        {ControlEvent::KeyDown, "KeyDown"},
        {ControlEvent::KeyUp, "KeyUp"},
        {ControlEvent::MouseDown, "MouseDown"},
        {ControlEvent::MouseDrag, "MouseDrag"},
        {ControlEvent::MouseEnter, "MouseEnter"},
        {ControlEvent::MouseExit, "MouseExit"},
        {ControlEvent::MouseMove, "MouseMove"},
        {ControlEvent::MouseUp, "MouseUp"},
        {ControlEvent::MouseWheel, "MouseWheel"},
    };
    // The table must cover every event, so an enumerator added without a row here fails to
    // compile.
    static_assert(std::size(numbering) == kControlEventCount);
    // The base control holds only the first three events: Closing, CreatePane and Opening.
    EXPECT_EQ(DesktopControl::Record().Handlers().size(), 3u);
    for (auto const* record :
         {&DesktopUIControl::Record(), &DesktopHTMLViewer::Record(), &DesktopTextArea::Record()}) {
        SCOPED_TRACE(record->Name());
        auto const events = EventNames(*record);
        // Each of these classes has exactly the full set, so none adds events past the numbered
        // ones.
        ASSERT_EQ(events.size(), kControlEventCount);
        for (auto const& entry : numbering)
            EXPECT_EQ(events[static_cast<std::size_t>(entry.event)], entry.name);
    }
}

TEST_F(RecordTest, EachRecordIsBuiltOnceUnderItsBase) {
    struct Chain {
        // A reference to the record itself, so the address check below compares objects.
        ClassRecord const& record;
        char const* name;
        ClassRecord const* base;
    };
    Chain const chains[] = {
        {DesktopApplication::Record(), "DesktopApplication", &Object::Record()},
        {DesktopWindow::Record(), "DesktopWindow", &Object::Record()},
        {DesktopControl::Record(), "DesktopControl", &Object::Record()},
        {DesktopUIControl::Record(), "DesktopUIControl", &DesktopControl::Record()},
        {DesktopHTMLViewerBase::Record(), "DesktopHTMLViewerBase", &DesktopUIControl::Record()},
        {DesktopHTMLViewer::Record(), "DesktopHTMLViewer", &DesktopHTMLViewerBase::Record()},
        {DesktopTextControl::Record(), "DesktopTextControl", &DesktopUIControl::Record()},
        {DesktopTextArea::Record(), "DesktopTextArea", &DesktopTextControl::Record()},
        {DesktopMenuItem::Record(), "DesktopMenuItem", &Object::Record()},
        {DesktopMenuBar::Record(), "DesktopMenuBar", &DesktopMenuItem::Record()},
        {DesktopQuitMenuItem::Record(), "DesktopQuitMenuItem", &DesktopMenuItem::Record()},
    };
    for (auto const& chain : chains) {
        SCOPED_TRACE(chain.name);
        EXPECT_EQ(chain.record.Name(), chain.name);
        EXPECT_EQ(chain.record.Base(), chain.base);
    }
    // chains[1].record is bound to the object Record() returned when the table was built, so equal
    // addresses show a second call gives the same record.
    EXPECT_EQ(&DesktopWindow::Record(), &chains[1].record) << "a second lookup finds the same record";

    // Only the concrete classes can be made through their record.
    EXPECT_EQ(&DesktopHTMLViewer::Record().New()->GetClass(), &DesktopHTMLViewer::Record());
    EXPECT_EQ(&DesktopQuitMenuItem::Record().New()->GetClass(), &DesktopQuitMenuItem::Record());
    // The window and control records refuse New.
    EXPECT_THROW(DesktopWindow::Record().New(), UnsupportedOperationException);
    EXPECT_THROW(DesktopControl::Record().New(), UnsupportedOperationException);
}

} // namespace
} // namespace desktop_tests
