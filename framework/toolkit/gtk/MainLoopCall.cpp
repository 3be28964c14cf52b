#include "toolkit/gtk/MainLoopCall.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace framework::toolkit::gtk {

namespace {

guint ToInterval(std::chrono::milliseconds delay, std::chrono::milliseconds::rep smallest) {
    return static_cast<guint>(std::clamp<std::chrono::milliseconds::rep>(delay.count(), smallest,
                                                                         std::numeric_limits<guint>::max()));
}

} // namespace

MainLoopCall::MainLoopCall(std::function<void()> call)
    : m_call(std::make_shared<std::function<void()> const>(std::move(call))) {}

void MainLoopCall::Soon() {
    if (!IsScheduled())
        Schedule(Repeat::Once, g_idle_add(on_due, this));
}

void MainLoopCall::After(std::chrono::milliseconds delay) {
    if (!IsScheduled())
        Schedule(Repeat::Once, g_timeout_add(ToInterval(delay, 0), on_due, this));
}

void MainLoopCall::Every(std::chrono::milliseconds interval) {
    if (!IsScheduled())
        Schedule(Repeat::Again, g_timeout_add(ToInterval(interval, 1), on_due, this));
}

void MainLoopCall::Cancel() {
    if (IsScheduled())
        g_source_remove(std::exchange(m_source, 0));
}

void MainLoopCall::Schedule(Repeat repeat, guint source) {
    m_repeat = repeat;
    m_source = source;
}

gboolean MainLoopCall::on_due(gpointer self) noexcept {
    auto* scheduled = static_cast<MainLoopCall*>(self);
    // Nothing of the object is touched once the call runs: the call may destroy it, or cancel and schedule
    // it again. Cancelling a repeated call removes this source, whatever is returned.
    auto const call = scheduled->m_call;
    auto const repeat = scheduled->m_repeat;
    if (repeat == Repeat::Once)
        scheduled->m_source = 0;
    if (*call)
        (*call)();
    return repeat == Repeat::Again ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

} // namespace framework::toolkit::gtk
