#pragma once

#include "desktop/ControlEvent.h"
#include "runtime/ClassRecord.h"
#include "runtime/Delegate.h"
#include "runtime/WeakRef.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace framework {

class DesktopWindow;

// The root of the controls a window holds. A control is made (its class's __New), constructed, then added
// to a window under a name; the window holds it from then on. Event handlers are bound by event number
// through delegates, which the framework calls with the control as first argument.
class DesktopControl : public Object {
public:
    // An Index that marks a control that is not part of a control array.
    static constexpr std::int64_t kNoIndex = std::numeric_limits<std::int32_t>::min();

    ~DesktopControl() override;

    // Readies the control to be added to a window: makes its native side through the concrete class. Main
    // thread only; a second call does nothing.
    virtual void Constructor();

    std::string const& Name() const { return m_name; }
    void SetName(std::string_view name);
    std::int64_t Index() const { return m_index; }
    void SetIndex(std::int64_t index);

    // The window that holds the control; nil before it is added and after the window closed.
    Ref<DesktopWindow> Window() const;

    // Binds `handler` to event `event` (0 to 19, see ControlEvent); a second binding of the same event
    // replaces the first, and a nil handler removes the binding. Another number raises
    // InvalidArgumentException.
    void _AddEventHandler(std::int64_t event, Ref<Delegate> const& handler);
    Ref<Delegate> _EventHandler(std::int64_t event) const;
    // Raises event `event`: calls its delegate with this control, then `args`, and gives the delegate's
    // answer. Nothing when none is bound.
    Value _RaiseEvent(ControlEvent event, std::span<Value const> args = {});

    // Called by the window that adds the control, and when that window closes.
    virtual void _AttachToWindow(DesktopWindow& window);
    virtual void _Close();

    static ClassRecord& Record();

protected:
    DesktopControl() = default;
    bool IsConstructed() const { return m_constructed; }
    // Makes the native side of the concrete control; called once, by Constructor.
    virtual void MakeNativeSide() {}
    // "the Opening event of HTMLViewer1": where an exception that leaves a handler came from.
    std::string EventContext(ControlEvent event) const;

private:
    std::string m_name;
    std::int64_t m_index{kNoIndex};
    WeakRef<DesktopWindow> m_window;
    std::array<Ref<Delegate>, kControlEventCount> m_handlers;
    bool m_constructed{false};
};

} // namespace framework
