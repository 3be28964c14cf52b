#pragma once

namespace framework {

class Object;

// The answer to "does `object` implement `event`?". With `programClass` true, `className` is the short
// name of one of the program's classes and the answer comes from that class's handler table; otherwise
// from the handler tables of the object's own class chain.
bool _RuntimeIsEventHandled(Object const* object, char const* className, char const* event,
                            bool programClass);

} // namespace framework
