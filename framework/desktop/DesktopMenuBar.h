#pragma once

#include "desktop/DesktopMenuItem.h"

#include <functional>
#include <vector>

namespace framework {

// The root of a menu tree, installed as the application's menu bar or a window's. Whoever shows the bar
// is told when its tree changes.
class DesktopMenuBar : public DesktopMenuItem {
public:
    void _DependencyList() override;
    // Installs a copy of `item`'s tree in place of this bar's entries.
    virtual void _InstallClone(Ref<DesktopMenuItem> const& item);

    // Called with this bar whenever an entry of its tree changes; held by the installer (the application,
    // a window) while the bar is installed there.
    class Observer {
    public:
        virtual void _MenuBarChanged(DesktopMenuBar const& bar) = 0;

    protected:
        ~Observer() = default;
    };
    void _AddObserver(Observer& observer);
    void _RemoveObserver(Observer& observer);
    void _NotifyObservers() const;

    static ClassRecord& Record();

private:
    std::vector<Observer*> m_observers;
};

} // namespace framework
