#pragma once

#include "runtime/Ref.h"

#include <string_view>
#include <vector>

namespace framework {

class DesktopWindow;

// The windows the framework keeps in this run, in the order they were made. A window is kept from the
// start of its Constructor until it is closed; this is what holds it, not the program. Closing the last
// window while the event loop runs ends the application. When the run ends, the windows still kept are
// closed and the list starts empty for the next run.
class WindowList {
public:
    // Keeps `window` (once; nil is ignored).
    static void Add(Ref<DesktopWindow> const& window);
    static void Remove(DesktopWindow const& window);
    static std::vector<Ref<DesktopWindow>> const& All();
    // The first kept window whose class has the name `className`, or nil.
    static Ref<DesktopWindow> FindByClassName(std::string_view className);
    // The window that was activated last, or the first kept window.
    static Ref<DesktopWindow> Frontmost();
    static void SetFrontmost(DesktopWindow const& window);
};

} // namespace framework
