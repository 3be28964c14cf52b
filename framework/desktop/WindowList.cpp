/*
 * Tracks the run's windows in the order they were added, plus which one is frontmost, in
 * run-scoped state whose Finish closes the windows still listed. The frontmost is kept as a raw
 * pointer and is used only after it is found in the list. Remove clears it, so it never points at
 * a removed window.
 */
#include "desktop/WindowList.h"

#include "desktop/DesktopWindow.h"
#include "run/RunScoped.h"

#include <algorithm>

namespace framework {

namespace {

// What one run keeps. When the run ends, the windows still kept are closed.
struct ListState {
    std::vector<Ref<DesktopWindow>> windows;
    DesktopWindow const* frontmost{nullptr};

    void Finish() { DesktopWindow::_CloseRemainingWindows(); }
};

ListState& State() {
    static RunScoped<ListState> state;
    return *state;
}

} // namespace

void WindowList::Add(Ref<DesktopWindow> const& window) {
    auto& state = State();
    // Null windows and duplicates are ignored, so each window appears at most once.
    if (!window || std::ranges::find(state.windows, window) != state.windows.end())
        return;
    state.windows.push_back(window);
}

void WindowList::Remove(DesktopWindow const& window) {
    auto& state = State();
    if (state.frontmost == &window)
        state.frontmost = nullptr;
    std::erase_if(state.windows, [&](auto const& kept) { return kept.get() == &window; });
}

std::vector<Ref<DesktopWindow>> const& WindowList::All() {
    return State().windows;
}

Ref<DesktopWindow> WindowList::FindByClassName(std::string_view className) {
    for (auto const& window : State().windows) {
        if (window->GetClass().Name() == className)
            return window;
    }
    return {};
}

Ref<DesktopWindow> WindowList::Frontmost() {
    auto const& state = State();
    for (auto const& window : state.windows) {
        if (window.get() == state.frontmost)
            return window;
    }
    // If no frontmost is recorded, or the recorded one is not in the list, the first window added
    // stands in. An empty list gives null.
    return state.windows.empty() ? nullptr : state.windows.front();
}

void WindowList::SetFrontmost(DesktopWindow const& window) {
    // The window is not checked against the list here. Frontmost passes over it until the window
    // is listed.
    State().frontmost = &window;
}

} // namespace framework
