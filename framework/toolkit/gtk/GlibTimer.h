#pragma once

#include "toolkit/Toolkit.h"

#include <glib.h>

#include <chrono>
#include <functional>

namespace framework::toolkit::gtk {

// A one-shot timer on the GLib main loop. Destroying it before it fires removes its source; destroying it
// from inside its own callback is allowed.
class GlibTimer final : public Timer {
public:
    GlibTimer(std::chrono::milliseconds delay, std::function<void()> callback);
    GlibTimer(GlibTimer const&) = delete;
    GlibTimer& operator=(GlibTimer const&) = delete;
    ~GlibTimer() override;

    bool IsPending() const { return m_source != 0; }

private:
    static gboolean on_timeout(gpointer self) noexcept;

    std::function<void()> m_callback;
    guint m_source{0};
};

} // namespace framework::toolkit::gtk
