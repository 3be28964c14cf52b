#pragma once

#include "desktop/DesktopMenuBar.h"

#include <optional>

namespace framework {

// The menu bar installed on the application or a window. While a bar is installed its owner observes it,
// so that a change to its tree is shown; installing another bar, or none, ends that.
class InstalledMenuBar {
public:
    explicit InstalledMenuBar(DesktopMenuBar::Observer& owner)
        : m_owner(owner) {}
    ~InstalledMenuBar();
    InstalledMenuBar(InstalledMenuBar const&) = delete;
    InstalledMenuBar& operator=(InstalledMenuBar const&) = delete;

    Ref<DesktopMenuBar> const& Get() const { return m_bar; }
    void Set(Ref<DesktopMenuBar> const& bar);
    bool Is(DesktopMenuBar const& bar) const { return m_bar.get() == &bar; }
    // What the toolkit is given to show the bar; nullopt when none is installed.
    std::optional<toolkit::MenuModel> Snapshot() const;

private:
    DesktopMenuBar::Observer& m_owner;
    Ref<DesktopMenuBar> m_bar;
};

} // namespace framework
