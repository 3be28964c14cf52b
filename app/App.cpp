#include "app/App.h"

#include "runtime/Cast.h"
#include "runtime/Runtime.h"

#include <string>

namespace dorvo {

using framework::ClassRecord;

void App::Constructor() {}

bool App::IsEventImplemented(std::string_view eventName) const {
    return framework::_RuntimeIsEventHandled(this, "App", std::string(eventName).c_str(), true);
}

ClassRecord& App::Record() {
    static ClassRecord* record = nullptr;
    if (record)
        return *record;
    record = &ClassRecord::Make(&framework::DesktopApplication::Record());
    record->SetName("App")
        .SetFactory([]() -> framework::Ref<framework::Object> { return framework::make<App>(); })
        .MarkAsProgramClass()
        .AddAttribute({"DefaultEvent", "Opening"});

    framework::Operation const constructor{"Constructor", "", "", "App",
                                           framework::CallMember<&App::Constructor>};
    record->AddOperations({&constructor, 1});

    // The desktop's appearance notifications reach the method App inherits.
    record->AddInterface(
        {"_MacOSDistributedNotifications.iNotify",
         {{"_MacOSNotificationReceived", "String, Ptr, Ptr", "", "DesktopApplication",
           framework::CallMember<&framework::DesktopApplication::_MacOSNotificationReceived>}}});

    framework::Member const members[] = {
        framework::VirtualMember(*record, "Constructor"),
        {.name = "IsEventImplemented",
         .parameters = "String",
         .result = "Boolean",
         .routine = framework::CallMember<&App::IsEventImplemented>},
    };
    record->AddMembers(members);
    return *record;
}

} // namespace dorvo

framework::Ref<dorvo::App> App() {
    return framework::ClassCast<dorvo::App>(framework::_GetAppObject());
}
