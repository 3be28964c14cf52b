#include "menus/MainMenuBar.h"

#include "runtime/Invoke.h"

namespace dorvo {

using framework::ClassRecord;
using framework::Member;
using framework::Operation;

ClassRecord& MainMenuBar::Record() {
    static ClassRecord* record = nullptr;
    if (record)
        return *record;
    record = &ClassRecord::Make(&framework::DesktopMenuBar::Record());
    record->SetName("MainMenuBar.MainMenuBar")
        .SetFactory([]() -> framework::Ref<framework::Object> { return framework::make<MainMenuBar>(); })
        .MarkAsProgramClass();

    // The bar's own Constructor takes the inherited no-argument constructor's slot.
    record->OverrideOperation(
        {"Constructor", "", "", "MainMenuBar",
         framework::CallMember<static_cast<void (MainMenuBar::*)()>(&MainMenuBar::Constructor)>});
    Operation const added[] = {
        {"Untitled0", "", "", "MainMenuBar", framework::CallMember<&MainMenuBar::Untitled0>},
        {"Untitled1", "", "", "MainMenuBar", framework::CallMember<&MainMenuBar::Untitled1>},
        {"Untitled2", "", "", "MainMenuBar", framework::CallMember<&MainMenuBar::Untitled2>},
    };
    record->AddOperations(added);

    Member const members[] = {
        framework::VirtualMember(*record, "Constructor"),
        framework::VirtualMember(*record, "Untitled0"),
        framework::VirtualMember(*record, "Untitled1"),
        framework::VirtualMember(*record, "Untitled2"),
    };
    record->AddMembers(members);
    return *record;
}

} // namespace dorvo
