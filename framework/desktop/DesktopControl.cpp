/*
 * Keeps the state every desktop control shares: a name, a control-array index, a weak link to the
 * holding window and one delegate slot per control event. It registers these with the runtime's
 * class record. Handlers are bound, looked up and raised by event number, and EventSlot checks
 * each number before it indexes the fixed handler array. Constructor does its work at most once,
 * on the main thread, and reaches the concrete class only through the MakeNativeSide hook.
 */
#include "desktop/DesktopControl.h"

#include "desktop/DesktopWindow.h"
#include "desktop/FailPoints.h"
#include "desktop/RecordTables.h"
#include "runtime/LazyClassRecord.h"
#include "runtime/MainThread.h"

#include <string>
#include <vector>

namespace framework {

namespace {

constexpr Operation kOperations[] = {
    {"Constructor", "", "", "DesktopControl", CallMember<&DesktopControl::Constructor>},
};

constexpr Property kProperties[] = {
    {.name = "Name", .type = PropertyType::Text, .set = PropertySetter<&DesktopControl::SetName>},
    {.name = "Index", .type = PropertyType::Integer, .set = PropertySetter<&DesktopControl::SetIndex>},
};
static_assert(std::size(kProperties) == 2);

// Maps an event number to its slot in m_handlers. Numbers such as -1, or kControlEventCount and
// above, throw, so no index outside the array is ever used.
std::size_t EventSlot(std::int64_t event) {
    if (event < 0 || event >= static_cast<std::int64_t>(kControlEventCount))
        throw InvalidArgumentException("A control has no event number " + std::to_string(event));
    return static_cast<std::size_t>(event);
}

} // namespace

DesktopControl::~DesktopControl() = default;

// m_constructed is set only after MakeNativeSide returns. A call that throws from the fail point
// or the native side leaves the control unconstructed, and a later call tries again.
void DesktopControl::Constructor() {
    RequireMainThread();
    if (m_constructed)
        return;
    fail::ControlConstructor.Pass();
    MakeNativeSide();
    m_constructed = true;
}

void DesktopControl::SetName(std::string_view name) {
    RequireMainThread();
    m_name = name;
}

void DesktopControl::SetIndex(std::int64_t index) {
    RequireMainThread();
    m_index = index;
}

Ref<DesktopWindow> DesktopControl::Window() const {
    return m_window.Lock();
}

void DesktopControl::_AddEventHandler(std::int64_t event, Ref<Delegate> const& handler) {
    RequireMainThread();
    // Plain assignment, so a second binding replaces the first and a nil handler empties the slot.
    m_handlers[EventSlot(event)] = handler;
}

Ref<Delegate> DesktopControl::_EventHandler(std::int64_t event) const {
    return m_handlers[EventSlot(event)];
}

Value DesktopControl::_RaiseEvent(ControlEvent event, std::span<Value const> args) {
    RequireMainThread();
    // Held for the call: the handler may rebind the event or drop the last other reference to the control.
    Ref<Delegate> handler = m_handlers[EventSlot(static_cast<std::int64_t>(event))];
    if (!handler)
        return {};
    // self becomes the first argument, ahead of args, which is why values reserves args.size() +
    // 1.
    Ref<DesktopControl> self(this);
    std::vector<Value> values;
    values.reserve(args.size() + 1);
    values.emplace_back(Ref<Object>(self));
    values.insert(values.end(), args.begin(), args.end());
    return handler->Call(values);
}

void DesktopControl::_AttachToWindow(DesktopWindow& window) {
    // Weak, so a control never keeps its window alive; Window answers nil once the window is gone.
    m_window = WeakRef<DesktopWindow>(Ref<DesktopWindow>(&window));
}

void DesktopControl::_Close() {
    m_window = {};
}

std::string DesktopControl::EventContext(ControlEvent event) const {
    // An unnamed control falls back to its class name, e.g. "the Opening event of
    // DesktopHTMLViewer".
    return "the " + std::string(ControlEventName(event)) + " event of " +
           (m_name.empty() ? std::string(GetClass().Name()) : m_name);
}

ClassRecord& DesktopControl::Record() {
    static LazyClassRecord record;
    return record.Get(&Object::Record, [](ClassRecord& self) {
        self.SetName("DesktopControl")
            .DeclareEvents(kBaseControlEvents)
            .AddOperations(kOperations)
            .SetProperties(kProperties);
        AddVirtualMembers(self, kOperations);
    });
}

} // namespace framework
