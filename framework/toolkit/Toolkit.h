#pragma once

#include "toolkit/MenuModel.h"
#include "toolkit/TextViewPeer.h"
#include "toolkit/WebViewPeer.h"
#include "toolkit/WindowPeer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

namespace framework::toolkit {

// What the toolkit reports to the framework, on the main thread.
class ToolkitClient {
public:
    // The toolkit is initialised and its event loop runs: the framework's start-up callback is due.
    virtual void ToolkitReady() = 0;
    // A menu item or its shortcut was chosen; `command` is the item's name.
    virtual void MenuCommand(std::string_view command) = 0;
    virtual void AppearanceChanged() = 0;
    // The process was asked to end (SIGTERM, SIGINT or SIGHUP): the program ends as its quit item ends it.
    virtual void TerminationRequested() = 0;

protected:
    ~ToolkitClient() = default;
};

// A one-shot timer of the event loop. Destroying it before it fires cancels it.
class Timer {
public:
    virtual ~Timer() = default;
};

// The narrow boundary between the framework and the native toolkit. One toolkit serves a run.
class Toolkit {
public:
    virtual ~Toolkit() = default;

    // Set before Initialise; they take effect when the toolkit starts.
    virtual void EnableHiDPI(bool enabled) = 0;
    virtual void EnableDarkMode(bool enabled) = 0;
    // Readies the web engine before any window exists.
    virtual void PrepareWebEngine() = 0;

    virtual void Initialise(ToolkitClient& client) = 0;
    // Runs the event loop: reports ToolkitReady once, then events, until Quit.
    virtual void Run() = 0;
    virtual void Quit() = 0;
    virtual bool IsRunning() const = 0;
    // Handles pending events; with `mayBlock`, waits for at least one.
    virtual void ProcessEvents(bool mayBlock) = 0;
    // Calls `callback` once on the main thread, from the event loop, when `delay` has passed.
    virtual std::unique_ptr<Timer> StartTimer(std::chrono::milliseconds delay,
                                              std::function<void()> callback) = 0;

    virtual void SetApplicationMenuBar(MenuModel const* menuBar) = 0;
    virtual void CloseColorPanel() = 0;

    virtual std::unique_ptr<WindowPeer> CreateWindow(WindowPeerClient& client) = 0;
    virtual std::unique_ptr<WebViewPeer> CreateWebView(ControlPeerClient& client,
                                                       WebViewPeerClient& webClient) = 0;
    virtual std::unique_ptr<TextViewPeer> CreateTextView(ControlPeerClient& client) = 0;
};

// The toolkit of the build: GTK in the program, the recording stand-in in the tests. Defined by whichever
// toolkit library is linked.
std::unique_ptr<Toolkit> MakeToolkit();

} // namespace framework::toolkit
