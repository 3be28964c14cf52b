/*
 * Builds the class record of MainMenuBar once, on top of DesktopMenuBar's record. It names the
 * class, gives it a factory that makes MainMenuBar objects and marks it as a program class. It
 * then puts the bar's own Constructor in the inherited no-argument constructor's slot and adds the
 * three building methods. The override and the additions are then both registered as virtual
 * members.
 */
#include "menus/MainMenuBar.h"

#include "desktop/RecordTables.h"
#include "runtime/Invoke.h"
#include "runtime/LazyClassRecord.h"

namespace dorvo {

using framework::ClassRecord;
using framework::Member;
using framework::Operation;

ClassRecord& MainMenuBar::Record() {
    static framework::LazyClassRecord record;
    return record.Get(&framework::DesktopMenuBar::Record, [](ClassRecord& self) {
        self.SetName("MainMenuBar.MainMenuBar")
            .SetFactory(&framework::NewObject<MainMenuBar>)
            .MarkAsProgramClass();

        // The bar's own Constructor takes the inherited no-argument constructor's slot.
        Operation const constructor{
            "Constructor", "", "", "MainMenuBar",
            framework::CallMember<static_cast<void (MainMenuBar::*)()>(&MainMenuBar::Constructor)>};
        self.OverrideOperation(constructor);
        Operation const added[] = {
            {"Untitled0", "", "", "MainMenuBar", framework::CallMember<&MainMenuBar::Untitled0>},
            {"Untitled1", "", "", "MainMenuBar", framework::CallMember<&MainMenuBar::Untitled1>},
            {"Untitled2", "", "", "MainMenuBar", framework::CallMember<&MainMenuBar::Untitled2>},
        };
        self.AddOperations(added);
        // The override is registered as virtual here as well as the additions, each with its own
        // call.
        framework::AddVirtualMembers(self, {&constructor, 1});
        framework::AddVirtualMembers(self, added);
    });
}

} // namespace dorvo
