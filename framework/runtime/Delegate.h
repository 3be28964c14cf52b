#pragma once

#include "runtime/ClassRecord.h"
#include "runtime/WeakRef.h"

#include <string>
#include <string_view>

namespace framework {

// A callable made from a routine, a target object (nil for a module routine), a signature text such as
// "( DesktopHTMLViewer )" and the purpose it was made for. The target is held weakly: calling a method
// delegate whose target is gone raises a NilObjectException instead of calling the method.
class Delegate final : public Object {
public:
    enum class Kind { Routine, Method };
    // What the delegate was made for: a plain call (a menu action, a module routine), or a control's event
    // handler, which the framework calls with the control that raised the event as first argument.
    enum class Purpose { PlainCall = 0, EventHandler = 1 };

    static Ref<Delegate> ForRoutine(Routine routine, std::string_view signature);
    static Ref<Delegate> ForMethod(Ref<Object> const& target, Routine routine, std::string_view signature,
                                   Purpose purpose);

    Value Call(std::span<Value const> args) const;
    template <class... Args>
    Value operator()(Args&&... args) const {
        Value const values[] = {Value(std::forward<Args>(args))..., Value()};
        return Call(std::span<Value const>(values, sizeof...(Args)));
    }

    // The routine the delegate refers to; for a method, the one that the target's class defines.
    Routine Entry() const { return m_routine; }
    Kind GetKind() const { return m_kind; }
    Ref<Object> Target() const { return m_target.Lock(); }
    std::string const& Signature() const { return m_signature; }
    Purpose GetPurpose() const { return m_purpose; }

    static ClassRecord& Record();

private:
    Delegate(Kind kind, Ref<Object> const& target, Routine routine, std::string_view signature,
             Purpose purpose);
    template <class T, class... Args>
    friend auto make(Args&&... args);

    Kind m_kind;
    WeakRef<Object> m_target;
    Routine m_routine;
    std::string m_signature;
    Purpose m_purpose;
};

} // namespace framework
