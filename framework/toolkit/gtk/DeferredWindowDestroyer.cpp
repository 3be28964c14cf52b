#include "toolkit/gtk/DeferredWindowDestroyer.h"

namespace framework::toolkit::gtk {

DeferredWindowDestroyer::DeferredWindowDestroyer()
    : m_destroyAll([this] { DestroyAll(); }) {}

DeferredWindowDestroyer::~DeferredWindowDestroyer() {
    m_destroyAll.Cancel();
    DestroyAll();
}

void DeferredWindowDestroyer::DestroyLater(GlibPtr<GtkWindow> window) {
    m_windows.push_back(std::move(window));
    m_destroyAll.Soon();
}

void DeferredWindowDestroyer::DestroyAll() {
    // Destroying a window may run callbacks that hand over further windows: take the list first.
    auto windows = std::move(m_windows);
    m_windows.clear();
    for (auto& window : windows)
        gtk_window_destroy(window.get());
}

} // namespace framework::toolkit::gtk
