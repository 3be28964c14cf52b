#pragma once

#include "toolkit/Toolkit.h"
#include "toolkit/gtk/MainLoopCall.h"

#include <chrono>
#include <functional>

namespace framework::toolkit::gtk {

// The toolkit's one-shot timer on the GLib main loop. Destroying it before it fires removes its source;
// destroying it from inside its own callback is allowed.
class GlibTimer final : public Timer {
public:
    GlibTimer(std::chrono::milliseconds delay, std::function<void()> callback)
        : m_call(std::move(callback)) {
        m_call.After(delay);
    }

private:
    MainLoopCall m_call;
};

} // namespace framework::toolkit::gtk
