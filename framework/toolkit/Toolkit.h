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

// What the toolkit reports to the framework, on the main thread, from its event loop. A report must not
// raise: the toolkit calls it from native callbacks that let no exception through (one that tried would end
// the process there), so the framework enters its own code from a report through DispatchFromToolkit.
class ToolkitClient {
public:
    // The toolkit is initialised and its event loop runs: the framework's start-up callback is due.
    virtual void ToolkitReady() = 0;
    // A menu item or its shortcut was chosen; `command` is the item's name.
    virtual void MenuCommand(std::string_view command) = 0;
    virtual void AppearanceChanged() = 0;
    // The process was asked to end (SIGTERM, SIGINT, SIGHUP, SIGUSR1 or SIGUSR2): the program ends as its
    // quit item ends it.
    virtual void TerminationRequested() = 0;
    // The display (`display`, as the environment names it) went away: nothing of the toolkit works any more,
    // and the toolkit ends the process with status 1 as soon as the report returns. The client says so and
    // does what needs no toolkit (the run's temporary folder); it must not call the toolkit.
    virtual void DisplayLost(std::string_view display) = 0;

protected:
    ~ToolkitClient() = default;
};

// A one-shot timer of the event loop. Destroying it before it fires cancels it. Its callback is a report
// like the client's: it must not raise.
class Timer {
public:
    virtual ~Timer() = default;
};

// The narrow boundary between the framework and the native toolkit. One toolkit serves a run, and every
// call comes from the main thread.
//
// How it fails: an operation that cannot do what it is asked raises one of the framework's exceptions
// (runtime/Exceptions.h) with a message that says what was asked, so that the failure reaches the
// unhandled-exception report with its class and message. It never gives a null peer or timer, and never
// fails silently. An operation whose comment names no failure cannot fail. The peers' clients are held by
// reference and must outlive their peers.
class Toolkit {
public:
    virtual ~Toolkit() = default;

    // Set before Initialise; they take effect when the toolkit starts.
    virtual void EnableHiDPI(bool enabled) = 0;
    virtual void EnableDarkMode(bool enabled) = 0;
    // Readies the web engine before any window exists. Calling it again does nothing.
    virtual void PrepareWebEngine() = 0;

    // Starts the toolkit, so that peers can be made, and reports to `client` from then on. A second call
    // only changes the client. Raises RuntimeException when the toolkit cannot start.
    virtual void Initialise(ToolkitClient& client) = 0;
    // Runs the event loop: reports ToolkitReady once, then events, until Quit. Raises RuntimeException
    // before Initialise.
    virtual void Run() = 0;
    // Ends the event loop. A Quit before Run is kept: that Run reports ToolkitReady and ends at once.
    virtual void Quit() = 0;
    virtual bool IsRunning() const = 0;
    // Handles pending events; with `mayBlock`, waits for at least one.
    virtual void ProcessEvents(bool mayBlock) = 0;
    // Calls `callback` once on the main thread, from the event loop, when `delay` has passed. Gives the
    // timer that holds it.
    virtual std::unique_ptr<Timer> StartTimer(std::chrono::milliseconds delay,
                                              std::function<void()> callback) = 0;

    // May come before Initialise: the bar is kept, and installed when the toolkit starts. nullptr: no bar.
    virtual void SetApplicationMenuBar(MenuModel const* menuBar) = 0;
    virtual void CloseColorPanel() = 0;

    // The factories of the native side. Each gives a new peer, never nullptr, and raises RuntimeException
    // when asked before Initialise, when the toolkit can make nothing yet; a caller that gets an exception
    // has no peer to undo. A web view readies the web engine if PrepareWebEngine has not.
    virtual std::unique_ptr<WindowPeer> CreateWindow(WindowPeerClient& client) = 0;
    virtual std::unique_ptr<WebViewPeer> CreateWebView(ControlPeerClient& client,
                                                       WebViewPeerClient& webClient) = 0;
    virtual std::unique_ptr<TextViewPeer> CreateTextView(ControlPeerClient& client) = 0;
};

} // namespace framework::toolkit
