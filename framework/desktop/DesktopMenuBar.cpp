#include "desktop/DesktopMenuBar.h"

#include "desktop/RecordTables.h"
#include "runtime/LazyClassRecord.h"
#include "runtime/MainThread.h"

#include <algorithm>

namespace framework {

// Like a menu item's, a bar's dependencies are all linked in.
void DesktopMenuBar::_DependencyList() {}

void DesktopMenuBar::_InstallClone(Ref<DesktopMenuItem> const& item) {
    RequireMainThread();
    if (!item)
        throw NilObjectException("A nil menu cannot be installed in a menu bar");
    // Copy first: `item` may be this bar, or hold entries that removing ours would release.
    Ref<DesktopMenuItem> copy = item->Clone();
    while (Count() > 0)
        RemoveMenuAt(Count() - 1);
    while (copy->Count() > 0) {
        Ref<DesktopMenuItem> entry = copy->MenuAt(0);
        copy->RemoveMenuAt(0);
        AddMenu(entry);
    }
}

void DesktopMenuBar::_AddObserver(Observer& observer) {
    if (std::ranges::find(m_observers, &observer) == m_observers.end())
        m_observers.push_back(&observer);
}

void DesktopMenuBar::_RemoveObserver(Observer& observer) {
    std::erase(m_observers, &observer);
}

void DesktopMenuBar::_NotifyObservers() const {
    // An observer may stop observing while it or another is told; only those still observing are told.
    auto const observers = m_observers;
    for (auto* observer : observers) {
        if (std::ranges::find(m_observers, observer) != m_observers.end())
            observer->_MenuBarChanged(*this);
    }
}

ClassRecord& DesktopMenuBar::Record() {
    static LazyClassRecord record;
    return record.Get(&DesktopMenuItem::Record, [](ClassRecord& self) {
        self.SetName("DesktopMenuBar")
            .SetFactory(&NewObject<DesktopMenuBar>)
            .OverrideOperation(
                {"_DependencyList", "", "", "DesktopMenuBar", CallMember<&DesktopMenuBar::_DependencyList>});
        Operation const added[] = {
            {"_InstallClone", "DesktopMenuItem", "", "DesktopMenuBar",
             CallMember<&DesktopMenuBar::_InstallClone>},
        };
        self.AddOperations(added);
        AddVirtualMembers(self, added);
    });
}

} // namespace framework
