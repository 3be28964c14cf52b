#pragma once

#include <optional>
#include <string>

// What the toolkit's tests ask of the X display, through the same tools the end-to-end tests use
// (xdotool, xwininfo, ImageMagick): windows by title, their geometry, colours on screen and keys.
namespace toolkit_tests {

// Runs a shell command and gives its standard output without the trailing line break; nullopt when the
// command failed.
std::optional<std::string> RunCommand(std::string const& command);

// The id of the window titled exactly `title`, or nullopt.
std::optional<std::string> FindWindow(std::string const& title);

struct ScreenRect {
    int x{0};
    int y{0};
    int width{0};
    int height{0};
};

// Where window `id` is on the screen.
std::optional<ScreenRect> WindowGeometry(std::string const& id);

// The colour at a point of the screen, as RRGGBB in capitals, from a fresh screenshot.
std::optional<std::string> ScreenPixel(int x, int y);

// Sends keys to the focused window through XTEST, as a user would type them ("ctrl+a").
void SendKeys(std::string const& keys);

} // namespace toolkit_tests
