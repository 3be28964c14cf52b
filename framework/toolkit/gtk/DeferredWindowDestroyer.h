#pragma once

#include "toolkit/gtk/GlibPtr.h"
#include "toolkit/gtk/MainLoopCall.h"

#include <gtk/gtk.h>

#include <vector>

namespace framework::toolkit::gtk {

// Destroys windows once the current event is handled. A window peer may be destroyed inside one of its
// window's own signal emissions, where destroying the window would pull it away under GTK's feet. What is
// still waiting when the destroyer goes away (at the end of the run) is destroyed then.
class DeferredWindowDestroyer {
public:
    DeferredWindowDestroyer();
    DeferredWindowDestroyer(DeferredWindowDestroyer const&) = delete;
    DeferredWindowDestroyer& operator=(DeferredWindowDestroyer const&) = delete;
    ~DeferredWindowDestroyer();

    void DestroyLater(GlibPtr<GtkWindow> window);

private:
    void DestroyAll();

    std::vector<GlibPtr<GtkWindow>> m_windows;
    MainLoopCall m_destroyAll;
};

} // namespace framework::toolkit::gtk
