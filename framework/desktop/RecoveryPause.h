#pragma once

#include <algorithm>
#include <chrono>

namespace framework {

// How long an HTML viewer waits before it shows its page again after its web process ended.
//
// The first pause is kFirst. While the web process keeps failing, each pause is twice the one before, up to
// kLongest. It keeps failing when it ends again less than kGoodSpell after the page was last shown; once the
// page has stayed up for kGoodSpell, the next pause is kFirst again.
class RecoveryPause {
public:
    static constexpr std::chrono::milliseconds kFirst{std::chrono::seconds(1)};
    static constexpr std::chrono::milliseconds kLongest{std::chrono::seconds(60)};
    static constexpr std::chrono::milliseconds kGoodSpell{std::chrono::seconds(60)};

    // The pause for an end now; the next one is twice as long, up to kLongest.
    std::chrono::milliseconds Take() {
        auto const pause = m_next;
        m_next = std::min(m_next * 2, kLongest);
        return pause;
    }
    // The page stayed up for kGoodSpell.
    void EndGoodSpell() { m_next = kFirst; }

private:
    std::chrono::milliseconds m_next{kFirst};
};

} // namespace framework
