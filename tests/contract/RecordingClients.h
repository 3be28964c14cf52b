/*
 * Provides test clients for the toolkit's client interfaces. Each override counts or stores its
 * report in a public field that a test reads afterwards. The toolkit and window clients also call
 * an optional hook from inside a report, so a test can quit or destroy peers while the toolkit is
 * still in the callback. The fields start at zero or empty and are never reset.
 */
#pragma once

#include "toolkit/Toolkit.h"

#include <functional>
#include <string>
#include <vector>

// Clients of a toolkit that record what it reports, with hooks for the tests that act from inside a
// report.
namespace toolkit_tests {

using namespace framework::toolkit;

// The position of a context-menu request.
struct Point {
    std::int64_t x{0};
    std::int64_t y{0};
};

class RecordingToolkitClient final : public ToolkitClient {
public:
    void ToolkitReady() override {
        ++readyReports;
        // The count goes up before the hook runs, so the hook already sees this report counted.
        if (onReady)
            onReady();
    }
    void MenuCommand(std::string_view command) override { commands.emplace_back(command); }
    void AppearanceChanged() override { ++appearanceChanges; }
    void DisplayLost(std::string_view display) override { lostDisplays.emplace_back(display); }
    void TerminationRequested() override {
        ++terminationRequests;
        // This copy lets a test check how many ready reports came before the termination request.
        readyReportsAtTermination = readyReports;
        if (onTerminationRequested)
            onTerminationRequested();
    }

    int readyReports{0};
    int appearanceChanges{0};
    int terminationRequests{0};
    int readyReportsAtTermination{0};
    std::vector<std::string> commands;
    std::vector<std::string> lostDisplays;
    // Both hooks are empty by default, and the if skips an empty std::function.
    std::function<void()> onReady;
    std::function<void()> onTerminationRequested;
};

class RecordingWindowClient final : public WindowPeerClient {
public:
    void PeerResizing(Size content) override { resizing.push_back(content); }
    void PeerResized(Size content) override { resized.push_back(content); }
    // Moves are only counted, and their coordinates are dropped.
    void PeerMoved(std::int64_t, std::int64_t) override { ++moves; }
    void PeerMinimized() override {
        ++minimized;
        if (onMinimized)
            onMinimized();
    }
    void PeerMaximized() override { ++maximized; }
    void PeerRestored() override { ++restored; }
    void PeerLeftFullScreen() override { ++leftFullScreen; }
    void PeerActivated() override { ++activated; }
    void PeerDeactivated() override { ++deactivated; }
    bool PeerCloseRequested() override {
        ++closeRequests;
        if (onCloseRequested)
            onCloseRequested();
        // The answer is always true, and it is given after the hook has run.
        return true;
    }
    // Each request is kept with its position, in the order it arrived.
    void PeerContextMenuRequested(std::int64_t x, std::int64_t y) override { contextMenus.push_back({x, y}); }

    std::vector<Size> resizing;
    std::vector<Size> resized;
    int moves{0};
    int minimized{0};
    int maximized{0};
    int restored{0};
    int leftFullScreen{0};
    int activated{0};
    int deactivated{0};
    int closeRequests{0};
    std::vector<Point> contextMenus;
    std::function<void()> onMinimized;
    std::function<void()> onCloseRequested;
};

class RecordingControlClient final : public ControlPeerClient {
public:
    void PeerFocusReceived() override { ++focusReceived; }
    void PeerFocusLost() override { ++focusLost; }

    int focusReceived{0};
    int focusLost{0};
};

class RecordingWebViewClient final : public WebViewPeerClient {
public:
    // The end reasons are kept in order, so a test can check both how many ends there were and
    // why.
    void PeerWebProcessEnded(WebProcessEnd why) override { ends.push_back(why); }

    std::vector<WebProcessEnd> ends;
};

} // namespace toolkit_tests
