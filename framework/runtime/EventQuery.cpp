/*
 * Answers whether an event has a handler, either in a named program class's handler table or in
 * the handler table of the given object's class.
 */
#include "runtime/EventQuery.h"

#include "runtime/ClassRecord.h"

namespace framework {

bool _RuntimeIsEventHandled(Object const* object, char const* className, char const* event,
                            bool programClass) {
    if (programClass) {
        // A null class name is looked up as the empty name.
        auto const* record = ClassRecord::FindProgramClass(className ? className : "");
        return record && event && record->HandlerFor(event) != nullptr;
    }
    return object && event && object->GetClass().HandlerFor(event) != nullptr;
}

} // namespace framework
