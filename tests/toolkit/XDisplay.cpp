/*
 * Implements the X display helpers by running command-line tools through popen: RunCommand does
 * the running and the output capture, and the other functions build a command line and parse what
 * comes back.
 */
#include "XDisplay.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <memory>
#include <sstream>

namespace toolkit_tests {

std::optional<std::string> RunCommand(std::string const& command) {
    struct PipeCloser {
        int* status;
        void operator()(FILE* pipe) const { *status = pclose(pipe); }
    };
    int status = -1;
    {
        std::unique_ptr<FILE, PipeCloser> pipe(popen(command.c_str(), "r"), PipeCloser{&status});
        if (!pipe)
            return std::nullopt;
        std::string output;
        std::array<char, 4096> buffer;
        // fread returns 0 at the end of the output or on an error, which ends the loop.
        while (auto read = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
            output.append(buffer.data(), read);
        // Closing the pipe here makes PipeCloser store pclose's exit status; without this reset,
        // status would still be -1 and every call would return nullopt.
        pipe.reset();
        if (status != 0)
            return std::nullopt;
        while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
            output.pop_back();
        return output;
    }
}

std::optional<std::string> FindWindow(std::string const& title) {
    // The title goes inside a quoted pattern anchored at both ends, so it must match the whole
    // name; when several windows match, only the first id is returned.
    auto ids = RunCommand("xdotool search --name '^" + title + "$' 2>/dev/null");
    if (!ids || ids->empty())
        return std::nullopt;
    return ids->substr(0, ids->find('\n'));
}

std::optional<ScreenRect> WindowGeometry(std::string const& id) {
    auto info = RunCommand("xwininfo -id " + id +
                           " | awk '/Absolute upper-left X/ {x=$NF} "
                           "/Absolute upper-left Y/ {y=$NF} /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} "
                           "END {print x, y, w, h}'");
    if (!info)
        return std::nullopt;
    ScreenRect rect;
    std::istringstream fields(*info);
    // awk prints x, y, width and height; if any field is missing, the extraction fails and the
    // result is nullopt.
    if (!(fields >> rect.x >> rect.y >> rect.width >> rect.height))
        return std::nullopt;
    return rect;
}

std::optional<std::string> ScreenPixel(int x, int y) {
    auto pixel = RunCommand("import -window root png:- 2>/dev/null | convert png:- -format '%[hex:p{" +
                            std::to_string(x) + "," + std::to_string(y) + "}]' info:");
    if (!pixel || pixel->size() < 6)
        return std::nullopt;
    // Only the first six hex digits are kept and turned to capitals, so any digits after them are
    // dropped.
    auto colour = pixel->substr(0, 6);
    for (auto& c : colour)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return colour;
}

void SendKeys(std::string const& keys) {
    RunCommand("xdotool key " + keys);
}

} // namespace toolkit_tests
