/*
 * Keeps the owner observing exactly the installed bar: the old bar loses the observer before the
 * new one gains it, and destruction removes it.
 */
#include "desktop/InstalledMenuBar.h"

namespace framework {

InstalledMenuBar::~InstalledMenuBar() {
    if (m_bar)
        m_bar->_RemoveObserver(m_owner);
}

void InstalledMenuBar::Set(Ref<DesktopMenuBar> const& bar) {
    if (m_bar)
        m_bar->_RemoveObserver(m_owner);
    m_bar = bar;
    if (m_bar)
        m_bar->_AddObserver(m_owner);
}

std::optional<toolkit::MenuModel> InstalledMenuBar::Snapshot() const {
    if (!m_bar)
        return std::nullopt;
    return m_bar->_Snapshot();
}

} // namespace framework
