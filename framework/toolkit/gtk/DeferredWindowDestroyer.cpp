#include "toolkit/gtk/DeferredWindowDestroyer.h"

namespace framework::toolkit::gtk {

DeferredWindowDestroyer::~DeferredWindowDestroyer() {
    if (m_idle)
        g_source_remove(m_idle);
    DestroyAll();
}

void DeferredWindowDestroyer::DestroyLater(GlibPtr<GtkWindow> window) {
    m_windows.push_back(std::move(window));
    if (!m_idle)
        m_idle = g_idle_add(on_idle, this);
}

gboolean DeferredWindowDestroyer::on_idle(gpointer self) noexcept {
    auto* destroyer = static_cast<DeferredWindowDestroyer*>(self);
    destroyer->m_idle = 0;
    destroyer->DestroyAll();
    return G_SOURCE_REMOVE;
}

void DeferredWindowDestroyer::DestroyAll() {
    // Destroying a window may run callbacks that hand over further windows: take the list first.
    auto windows = std::move(m_windows);
    m_windows.clear();
    for (auto& window : windows)
        gtk_window_destroy(window.get());
}

} // namespace framework::toolkit::gtk
