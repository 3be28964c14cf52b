// Starts a program and watches the X screen until it shows one colour all over: the moment the program's
// page, full screen, is first painted. Prints the milliseconds from the start of the program to that
// moment, then the program's PID, on one line, and leaves the program running.
//
//   first_paint_probe RRGGBB TIMEOUT_SECONDS COMMAND [ARGUMENT...]
//
// The screen is read a few pixels at a time (the corners, the middle of each edge and the centre): a
// window that is not yet full screen, or a page not yet drawn, leaves one of them another colour. Exit
// status 0 when the colour showed, 1 when the timeout passed first or the program ended, 2 on bad use.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

struct Point {
    int x;
    int y;
};

bool ShowsColourEverywhere(Display* display, Window root, int width, int height, unsigned long colour) {
    int const right = width - 1;
    int const bottom = height - 1;
    Point const points[] = {
        {0, 0},          {right / 2, 0},          {right, 0},
        {0, bottom / 2}, {right / 2, bottom / 2}, {right, bottom / 2},
        {0, bottom},     {right / 2, bottom},     {right, bottom},
    };
    for (auto const& point : points) {
        XImage* image = XGetImage(display, root, point.x, point.y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return false;
        unsigned long const pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        if (pixel != colour)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RRGGBB TIMEOUT_SECONDS COMMAND [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    char* end = nullptr;
    unsigned long const colour = std::strtoul(argv[1], &end, 16);
    if (*argv[1] == '\0' || *end != '\0' || colour > 0xFFFFFF) {
        std::fprintf(stderr, "%s: not a colour: %s\n", argv[0], argv[1]);
        return 2;
    }
    double const timeoutSeconds = std::strtod(argv[2], &end);
    if (*end != '\0' || timeoutSeconds <= 0) {
        std::fprintf(stderr, "%s: not a timeout: %s\n", argv[0], argv[2]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open the display %s\n", argv[0], XDisplayName(nullptr));
        return 2;
    }
    int const screen = DefaultScreen(display);
    Window const root = RootWindow(display, screen);
    int const width = DisplayWidth(display, screen);
    int const height = DisplayHeight(display, screen);
    if (ShowsColourEverywhere(display, root, width, height, colour)) {
        std::fprintf(stderr, "%s: the screen shows the colour before the program starts\n", argv[0]);
        return 2;
    }

    auto const started = std::chrono::steady_clock::now();
    pid_t const child = fork();
    if (child < 0) {
        std::perror("fork");
        return 2;
    }
    if (child == 0) {
        execvp(argv[3], argv + 3);
        std::perror(argv[3]);
        _exit(127);
    }
    auto const deadline = started + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (ShowsColourEverywhere(display, root, width, height, colour)) {
            auto const elapsed = std::chrono::steady_clock::now() - started;
            std::printf("%.1f %d\n", std::chrono::duration<double, std::milli>(elapsed).count(), int(child));
            XCloseDisplay(display);
            return 0;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "%s: the program ended before the colour showed\n", argv[0]);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::fprintf(stderr, "%s: the colour did not show within %s s\n", argv[0], argv[2]);
    std::printf("- %d\n", int(child));
    XCloseDisplay(display);
    return 1;
}
