/*
 * Registers App as the program's application class and gives access to the run's application
 * object as an App. Record builds App's class record on top of DesktopApplication's. It sets the
 * name and factory, marks the program class, sets Opening as the default event, adds the
 * Constructor operation, declares the notification interface again and adds two members. The
 * global App() looks up the registered object and casts it.
 */
#include "app/App.h"

#include "run/Run.h"
#include "runtime/Cast.h"
#include "runtime/EventQuery.h"
#include "runtime/LazyClassRecord.h"

#include <string>

namespace dorvo {

using framework::ClassRecord;

void App::Constructor() {}

bool App::IsEventImplemented(std::string_view eventName) const {
    // The view is copied into a std::string so the run-time call receives NUL-terminated text,
    // which a string_view need not end with.
    return framework::_RuntimeIsEventHandled(this, "App", std::string(eventName).c_str(), true);
}

ClassRecord& App::Record() {
    static framework::LazyClassRecord record;
    // The base record accessor comes first so that DesktopApplication's record is the base; the
    // lambda fills in the record it is given.
    return record.Get(&framework::DesktopApplication::Record, [](ClassRecord& self) {
        self.SetName("App")
            .SetFactory(&framework::NewObject<App>)
            .MarkAsProgramClass()
            .AddAttribute({"DefaultEvent", "Opening"});

        // The fields follow the operation rows of DesktopApplication: name, parameter list,
        // result, owning class, routine.
        framework::Operation const constructor{"Constructor", "", "", "App",
                                               framework::CallMember<&App::Constructor>};
        // A span of one element, built from the operation's address and a count of 1.
        self.AddOperations({&constructor, 1});

        // The desktop's appearance notifications reach the method App inherits.
        self.AddInterface(framework::DesktopApplication::NotificationInterface());

        // Constructor is exposed as a virtual member, and IsEventImplemented takes a String and
        // gives a Boolean.
        framework::Member const members[] = {
            framework::VirtualMember(self, "Constructor"),
            {.name = "IsEventImplemented",
             .parameters = "String",
             .result = "Boolean",
             .routine = framework::CallMember<&App::IsEventImplemented>},
        };
        self.AddMembers(members);
    });
}

} // namespace dorvo

framework::Ref<dorvo::App> App() {
    // The global function shares the class's name; it casts whatever object the run registered as
    // its application.
    return framework::ClassCast<dorvo::App>(framework::_GetAppObject());
}
