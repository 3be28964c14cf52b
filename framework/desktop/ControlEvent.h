#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace framework {

// The events a control can raise, numbered across the control classes, the base class first: DesktopControl
// declares the events up to Opening, DesktopUIControl the rest.
enum class ControlEvent : std::int64_t {
    Closing = 0,
    CreatePane = 1,
    Opening = 2,
    ConstructContextualMenu = 3,
    ContextualMenuItemSelected = 4,
    DragEnter = 5,
    DragExit = 6,
    DragOver = 7,
    DropObject = 8,
    FocusLost = 9,
    FocusReceived = 10,
    KeyDown = 11,
    KeyUp = 12,
    MouseDown = 13,
    MouseDrag = 14,
    MouseEnter = 15,
    MouseExit = 16,
    MouseMove = 17,
    MouseUp = 18,
    MouseWheel = 19,
};
inline constexpr std::size_t kControlEventCount = 20;

// The events' names, indexed by their numbers.
inline constexpr std::array<std::string_view, kControlEventCount> kControlEventNames = {
    "Closing",
    "CreatePane",
    "Opening",
    "ConstructContextualMenu",
    "ContextualMenuItemSelected",
    "DragEnter",
    "DragExit",
    "DragOver",
    "DropObject",
    "FocusLost",
    "FocusReceived",
    "KeyDown",
    "KeyUp",
    "MouseDown",
    "MouseDrag",
    "MouseEnter",
    "MouseExit",
    "MouseMove",
    "MouseUp",
    "MouseWheel",
};

constexpr std::string_view ControlEventName(ControlEvent event) {
    return kControlEventNames[static_cast<std::size_t>(event)];
}

// The events that `DesktopControl` declares, and those that `DesktopUIControl` adds after them.
constexpr std::span<std::string_view const> kBaseControlEvents =
    std::span(kControlEventNames).first(static_cast<std::size_t>(ControlEvent::Opening) + 1);
constexpr std::span<std::string_view const> kUIControlEvents =
    std::span(kControlEventNames).subspan(static_cast<std::size_t>(ControlEvent::ConstructContextualMenu));

static_assert(ControlEventName(ControlEvent::Opening) == "Opening");
static_assert(ControlEventName(ControlEvent::FocusReceived) == "FocusReceived");
static_assert(ControlEventName(ControlEvent::MouseWheel) == "MouseWheel");

} // namespace framework
