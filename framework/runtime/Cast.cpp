/*
 * Raises the IllegalCastException that ClassCast reports, naming the object's actual class and the
 * class it was asked for.
 */
#include "runtime/Cast.h"

namespace framework {

void RaiseIllegalCast(Object const& object, ClassRecord const& target) {
    throw IllegalCastException("An object of class " + std::string(object.GetClass().Name()) + " is not a " +
                               std::string(target.Name()));
}

} // namespace framework
