#include "toolkit/gtk/GlibTimer.h"

#include <algorithm>
#include <limits>

namespace framework::toolkit::gtk {

namespace {

guint ToInterval(std::chrono::milliseconds delay) {
    return static_cast<guint>(
        std::clamp<std::chrono::milliseconds::rep>(delay.count(), 0, std::numeric_limits<guint>::max()));
}

} // namespace

GlibTimer::GlibTimer(std::chrono::milliseconds delay, std::function<void()> callback)
    : m_callback(std::move(callback))
    , m_source(g_timeout_add(ToInterval(delay), on_timeout, this)) {}

GlibTimer::~GlibTimer() {
    if (m_source)
        g_source_remove(m_source);
}

gboolean GlibTimer::on_timeout(gpointer self) noexcept {
    auto* timer = static_cast<GlibTimer*>(self);
    // The callback may destroy the timer: nothing of it is touched once the callback runs.
    auto callback = std::move(timer->m_callback);
    timer->m_source = 0;
    if (callback)
        callback();
    return G_SOURCE_REMOVE;
}

} // namespace framework::toolkit::gtk
