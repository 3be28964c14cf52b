#pragma once

#include "toolkit/Toolkit.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

using namespace framework::toolkit;

class RecordingToolkit;

// What every recording peer shares: its name in the log ("window1", "webview2", ...) and the log itself.
class RecordingPeer {
public:
    RecordingPeer(RecordingToolkit& toolkit, std::string name)
        : m_toolkit(toolkit)
        , m_name(std::move(name)) {}
    std::string const& PeerName() const { return m_name; }

protected:
    void Record(std::string_view call, std::string_view arguments = {}) const;
    RecordingToolkit& m_toolkit;

private:
    std::string m_name;
};

// What every recording control shares: the state and the log entries of the operations of ControlPeer,
// and the focus events a test raises.
class RecordingControl : public RecordingPeer {
public:
    RecordingControl(RecordingToolkit& toolkit, std::string name, ControlPeerClient& client)
        : RecordingPeer(toolkit, std::move(name))
        , m_client(client) {}
    virtual ~RecordingControl();

    // Native events, raised by a test as the toolkit would raise them.
    void RaiseFocusReceived();
    void RaiseFocusLost();

    Rect frame;
    bool visible{true};
    bool enabled{true};
    bool focusable{true};
    bool focused{false};
    std::string tooltip;
    std::vector<EditingCommand> editingCommands;

protected:
    void RecordFrame(Rect frame);
    void RecordVisible(bool visible);
    void RecordEnabled(bool enabled);
    void RecordTooltip(std::string_view tooltip);
    void RecordFocusable(bool focusable);
    void RecordGrabFocus();
    bool RecordEditingCommand(EditingCommand command);

    ControlPeerClient& m_client;
};

// A recording peer for the peer interface `Interface`: the operations every control shares go to
// RecordingControl, as the GTK toolkit's go to its one native control.
template <class Interface>
class RecordingControlOf : public Interface, public RecordingControl {
public:
    using RecordingControl::RecordingControl;

    void SetFrame(Rect value) override { RecordFrame(value); }
    void SetVisible(bool value) override { RecordVisible(value); }
    void SetEnabled(bool value) override { RecordEnabled(value); }
    void SetTooltip(std::string_view value) override { RecordTooltip(value); }
    void SetFocusable(bool value) override { RecordFocusable(value); }
    void GrabFocus() override { RecordGrabFocus(); }
    bool HasFocus() const override { return focused; }
    bool RunEditingCommand(EditingCommand command) override { return RecordEditingCommand(command); }
};

class RecordingWebView final : public RecordingControlOf<WebViewPeer> {
public:
    RecordingWebView(RecordingToolkit& toolkit, std::string name, ControlPeerClient& client,
                     WebViewPeerClient& webClient)
        : RecordingControlOf(toolkit, std::move(name), client)
        , m_webClient(webClient) {}

    void LoadHTML(PageBytes html, std::string_view basePath) override;

    // The page's web process ended, as the toolkit would report it.
    void RaiseWebProcessEnded(WebProcessEnd why);

    struct Load {
        PageBytes html;
        std::string basePath;
    };
    std::vector<Load> loads;

private:
    WebViewPeerClient& m_webClient;
};

// The recording toolkit's clock, which only a test moves, and the timers waiting on it. Timers hold it
// weakly: one that outlives its toolkit is simply never fired.
class RecordingClock {
public:
    using Time = std::chrono::milliseconds;

    Time Now() const { return m_now; }
    // Moves the clock on by `time`, firing on the way each timer that falls due, at its own time, in the
    // order they fall due (in the order they were started when due together); a timer started by a callback
    // fires in the same advance when it falls due within it.
    void Advance(Time time);
    std::size_t PendingTimers() const { return m_pending.size(); }
    // The delays of the pending timers, in the order they fall due, counted from now.
    std::vector<Time> PendingDelays() const;

    using Key = std::pair<Time, std::uint64_t>;
    Key Add(Time delay, std::function<void()> callback);
    void Cancel(Key key) { m_pending.erase(key); }

private:
    Time m_now{0};
    std::uint64_t m_started{0};
    std::map<Key, std::function<void()>> m_pending;
};

class RecordingTextView final : public RecordingControlOf<TextViewPeer> {
public:
    using RecordingControlOf::RecordingControlOf;

    void SetText(std::string_view text) override;
    void SetTextColor(Rgba color) override;
    void SetBackgroundColor(Rgba color) override;
    void SetStyle(TextStyle const& style) override;
    void SetAlignment(TextAlignment alignment) override;
    void SetWrapping(bool multiLine) override;
    void SetReadOnly(bool readOnly) override;
    void SetScrollbars(bool horizontal, bool vertical) override;
    void SetBorder(bool border) override;
    void SetLineSpacing(double lineSpacing) override;
    void SetSpellChecking(bool spellChecking) override;

    std::string text;
    std::optional<Rgba> textColor;
    std::optional<Rgba> backgroundColor;
    std::string fontName;
    double fontSize{0};
    bool bold{false};
    bool italic{false};
    bool underline{false};
    TextAlignment alignment{TextAlignment::Default};
    bool wrapping{false};
    bool readOnly{false};
    bool horizontalScrollbar{false};
    bool verticalScrollbar{false};
    bool border{false};
    double lineSpacing{1.0};
    bool spellChecking{false};
};

class RecordingWindow final : public WindowPeer, public RecordingPeer {
public:
    RecordingWindow(RecordingToolkit& toolkit, std::string name, WindowPeerClient& client)
        : RecordingPeer(toolkit, std::move(name))
        , m_client(client) {}
    ~RecordingWindow() override;

    void SetTitle(std::string_view title) override;
    void SetContentSize(Size size) override;
    void SetSizeLimits(Size minimum, Size maximum) override;
    void SetResizable(bool resizable) override;
    void SetHasCloseButton(bool hasCloseButton) override;
    void SetFullScreen(bool fullScreen) override;
    void SetBackgroundColor(std::optional<Rgba> color) override;
    void SetMenuBar(MenuModel const* menuBar) override;
    void CenterOnScreen() override;
    void AddControl(ControlPeer& control) override;
    void Show() override;
    void Hide() override;
    // Reported from the event loop (a queued step), as the window manager's answer comes.
    void Minimize() override;
    void Maximize() override;
    void Restore() override;
    void Redraw() override;
    Size ContentSize() const override { return contentSize; }

    // Native events, raised by a test as the toolkit would raise them. Resizing changes the content size
    // first, as a real window does.
    void RaiseResize(Size content);
    void RaiseMoved(std::int64_t left, std::int64_t top);
    void RaiseMinimized();
    void RaiseMaximized();
    void RaiseRestored();
    // Full screen taken away from outside, as a pager does.
    void RaiseLeftFullScreen();
    void RaiseActivated();
    void RaiseDeactivated();
    bool RaiseCloseRequest();
    void RaiseContextMenu(std::int64_t x, std::int64_t y);

    std::string title;
    Size contentSize;
    Size minimumSize;
    Size maximumSize;
    bool resizable{false};
    bool hasCloseButton{false};
    bool fullScreen{false};
    bool visible{false};
    bool minimized{false};
    bool destroyed{false};
    std::optional<Rgba> backgroundColor;
    std::optional<MenuModel> menuBar;
    std::vector<ControlPeer*> controls;

private:
    WindowPeerClient& m_client;
    // Expires with the window, for the reports the event loop delivers later.
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

// The recording stand-in for the native toolkit: the whole contract of toolkit/, its refusals before
// Initialise included, with no display. Every call made on it or its peers is written to one log, and a test
// raises the native events through the peers.
class RecordingToolkit final : public Toolkit {
public:
    RecordingToolkit();
    ~RecordingToolkit() override;

    // The toolkit of the current run.
    static RecordingToolkit& Current();

    void EnableHiDPI(bool enabled) override;
    void EnableDarkMode(bool enabled) override;
    void PrepareWebEngine() override;
    void Initialise(ToolkitClient& client) override;
    // Reports ToolkitReady, then performs the queued steps in order until Quit() or no step is left. Like
    // the factories, it raises RuntimeException before Initialise.
    void Run() override;
    void Quit() override;
    bool IsRunning() const override { return m_running; }
    void ProcessEvents(bool mayBlock) override;
    void SetApplicationMenuBar(MenuModel const* menuBar) override;
    void CloseColorPanel() override;
    std::unique_ptr<WindowPeer> CreateWindow(WindowPeerClient& client) override;
    std::unique_ptr<Timer> StartTimer(std::chrono::milliseconds delay,
                                      std::function<void()> callback) override;
    std::unique_ptr<WebViewPeer> CreateWebView(ControlPeerClient& client,
                                               WebViewPeerClient& webClient) override;
    std::unique_ptr<TextViewPeer> CreateTextView(ControlPeerClient& client) override;

    // A step of the event loop, performed by Run() after ToolkitReady.
    void Queue(std::function<void()> step);
    // What the next Run() of any recording toolkit does right after ToolkitReady, before its queued steps;
    // for runs whose toolkit is made where the test cannot reach it first (a whole process entry).
    static void WhenNextRunning(std::function<void(RecordingToolkit&)> script);
    // Chooses a menu command as the user would. Raises std::logic_error before the framework initialised
    // the toolkit (_RunFrameworkInitialization), when a real toolkit has no menus yet.
    void ChooseMenuCommand(std::string_view command);
    // Reports that the process was asked to end, as the GTK toolkit does on SIGTERM, SIGINT or SIGHUP while
    // its loop runs. Raises std::logic_error before the framework initialised the toolkit.
    void RequestTermination();
    // Reports that the display went away, as the GTK toolkit does when the X server ends; the GTK toolkit
    // then ends the process, which a test leaves to itself. Raises std::logic_error before the framework
    // initialised the toolkit.
    void LoseDisplay(std::string_view display);
    // Moves the toolkit's clock on, firing the timers that fall due (RecordingClock::Advance).
    void AdvanceTime(std::chrono::milliseconds time) { m_clock->Advance(time); }
    RecordingClock const& Clock() const { return *m_clock; }
    ToolkitClient* Client() const { return m_client; }

    void Write(std::string entry);
    std::vector<std::string> const& Log() const { return m_log; }
    // The position of the first log entry equal to `entry`, or nullopt.
    std::optional<std::size_t> Find(std::string_view entry) const;
    bool Logged(std::string_view entry) const { return Find(entry).has_value(); }
    // The entries that start with `prefix`, in order.
    std::vector<std::string> EntriesStartingWith(std::string_view prefix) const;
    void ClearLog() { m_log.clear(); }

    // Live peers, in the order they were made.
    std::vector<RecordingWindow*> const& Windows() const { return m_windows; }
    std::vector<RecordingWebView*> const& WebViews() const { return m_webViews; }
    std::vector<RecordingTextView*> const& TextViews() const { return m_textViews; }
    void Forget(RecordingWindow* window);
    void Forget(RecordingControl* control);

    std::optional<MenuModel> applicationMenuBar;
    bool hiDPI{false};
    bool darkMode{false};
    bool webEngineReady{false};
    int quitRequests{0};

private:
    static std::function<void(RecordingToolkit&)>& NextRunScript();

    ToolkitClient* m_client{nullptr};
    std::shared_ptr<RecordingClock> m_clock{std::make_shared<RecordingClock>()};
    bool m_running{false};
    bool m_quitRequested{false};
    std::deque<std::function<void()>> m_steps;
    std::vector<std::string> m_log;
    std::vector<RecordingWindow*> m_windows;
    std::vector<RecordingWebView*> m_webViews;
    std::vector<RecordingTextView*> m_textViews;
    int m_windowCount{0};
    int m_webViewCount{0};
    int m_textViewCount{0};
};

// A new recording toolkit, not yet initialised.
std::unique_ptr<Toolkit> MakeRecordingToolkit();
// Chooses the recording toolkit for the runs to come, as the program's `main` chooses GTK.
void UseRecordingToolkit();

std::string Describe(EditingCommand command);

} // namespace testing_support
