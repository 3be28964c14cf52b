#pragma once

#include "desktop/DesktopUIControl.h"

namespace framework {

// What every HTML viewer shares, whichever engine renders it.
class DesktopHTMLViewerBase : public DesktopUIControl {
public:
    // Which rendering engine the viewer asks for; 0 is the platform's default, the only one here.
    std::int64_t Renderer() const { return m_renderer; }
    void SetRenderer(std::int64_t renderer) { m_renderer = renderer; }

    static ClassRecord& Record();

protected:
    DesktopHTMLViewerBase() = default;

private:
    std::int64_t m_renderer{0};
};

} // namespace framework
