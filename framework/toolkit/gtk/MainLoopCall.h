#pragma once

#include <glib.h>

#include <chrono>
#include <functional>
#include <memory>

namespace framework::toolkit::gtk {

// A call the GLib main loop makes later: Soon() once the events now waiting are handled (an idle source),
// After() once a delay has passed, Every() at each interval until cancelled. While the call is scheduled,
// asking again changes nothing: the first request stands. The call belongs to this object: Cancel() or the
// object's destruction removes the source, so that the call never comes after; both are allowed from inside
// the call itself, whose own state lives until it returns.
class MainLoopCall {
public:
    explicit MainLoopCall(std::function<void()> call);
    MainLoopCall(MainLoopCall const&) = delete;
    MainLoopCall& operator=(MainLoopCall const&) = delete;
    ~MainLoopCall() { Cancel(); }

    void Soon();
    void After(std::chrono::milliseconds delay);
    // An interval under 1 ms is 1 ms: the loop must get to its other sources.
    void Every(std::chrono::milliseconds interval);
    void Cancel();

    // From the request until a single call begins, or until a repeated one is cancelled.
    bool IsScheduled() const { return m_source != 0; }

private:
    enum class Repeat { Once, Again };

    void Schedule(Repeat repeat, guint source);
    static gboolean on_due(gpointer self) noexcept;

    // Shared with a call under way, which may destroy this object.
    std::shared_ptr<std::function<void()> const> m_call;
    Repeat m_repeat{Repeat::Once};
    guint m_source{0};
};

} // namespace framework::toolkit::gtk
