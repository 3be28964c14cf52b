/*
 * Provides a toolkit for tests that draws nothing and writes each call as a text entry into one
 * log, so a test can check which calls happened and in what order. RecordingToolkit makes windows,
 * web views and text views that keep their last settings in public fields. Each peer writes its
 * entries through the toolkit under a numbered name such as window1, and removes itself from the
 * toolkit's lists when destroyed. The Raise methods stand in for the platform and call the peer's
 * framework client as a real event would. Run and ProcessEvents take queued steps in order, and
 * RecordingClock fires timers on a virtual time that only Advance moves.
 */
#include "RecordingToolkit.h"

#include "run/Run.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace testing_support {

namespace {

std::string Flag(bool value) {
    return value ? "true" : "false";
}

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

// Writes # followed by two upper-case hex digits each for red, green, blue and alpha; opaque white
// with alpha 255 gives #FFFFFFFF, 9 characters plus the terminator.
std::string Describe(Rgba color) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", color.red, color.green, color.blue, color.alpha);
    return text;
}

// Gives left,top,widthxheight; for example, 10,20,300x200.
std::string Describe(Rect frame) {
    return Number(frame.left) + "," + Number(frame.top) + "," + Number(frame.width) + "x" +
           Number(frame.height);
}

std::string Describe(Size size) {
    return Number(size.width) + "x" + Number(size.height);
}

// As the GTK toolkit does, a peer asked for before Initialise is refused with the framework's exception.
void RequireInitialised(ToolkitClient const* client, std::string_view what) {
    if (!client)
        throw framework::RuntimeException("The recording toolkit was asked for " + std::string(what) +
                                          " before it was initialised");
}

} // namespace

// The factory passed to _RuntimeUseToolkit, which makes the recording toolkit from it.
std::unique_ptr<Toolkit> MakeRecordingToolkit() {
    return std::make_unique<RecordingToolkit>();
}

void UseRecordingToolkit() {
    framework::_RuntimeUseToolkit(MakeRecordingToolkit);
}

std::string Describe(EditingCommand command) {
    switch (command) {
    case EditingCommand::Undo:
        return "Undo";
    case EditingCommand::Cut:
        return "Cut";
    case EditingCommand::Copy:
        return "Copy";
    case EditingCommand::Paste:
        return "Paste";
    case EditingCommand::Delete:
        return "Delete";
    case EditingCommand::SelectAll:
        return "SelectAll";
    }
    // A value that matches none of the cases above is written as ?.
    return "?";
}

void RecordingPeer::Record(std::string_view call, std::string_view arguments) const {
    // Each entry reads name.call(arguments), such as window1.SetTitle(Dorvo Display). Peers and
    // the toolkit share one log, so all their entries keep a single order.
    m_toolkit.Write(m_name + "." + std::string(call) + "(" + std::string(arguments) + ")");
}

RecordingControl::~RecordingControl() {
    // Records the destruction first, then removes the peer from the toolkit's lists so no test
    // reaches a destroyed peer through them.
    Record("Destroy");
    m_toolkit.Forget(this);
}

void RecordingControl::RaiseFocusReceived() {
    // The flag is set before the client is told, so a handler that asks sees the control already
    // focused.
    focused = true;
    m_client.PeerFocusReceived();
}

void RecordingControl::RaiseFocusLost() {
    focused = false;
    m_client.PeerFocusLost();
}

void RecordingControl::RecordFrame(Rect value) {
    frame = value;
    Record("SetFrame", Describe(value));
}

void RecordingControl::RecordVisible(bool value) {
    visible = value;
    Record("SetVisible", Flag(value));
}

void RecordingControl::RecordEnabled(bool value) {
    enabled = value;
    Record("SetEnabled", Flag(value));
}

void RecordingControl::RecordTooltip(std::string_view value) {
    tooltip = value;
    Record("SetTooltip", value);
}

void RecordingControl::RecordFocusable(bool value) {
    focusable = value;
    Record("SetFocusable", Flag(value));
}

void RecordingControl::RecordGrabFocus() {
    Record("GrabFocus");
    // A control that is already focused raises no second FocusReceived, though the GrabFocus call
    // is still recorded.
    if (!focused)
        RaiseFocusReceived();
}

bool RecordingControl::RecordEditingCommand(EditingCommand command) {
    editingCommands.push_back(command);
    Record("RunEditingCommand", Describe(command));
    // Reports every command as carried out.
    return true;
}

// Web view ------------------------------------------------------------------------------------------------

void RecordingWebView::LoadHTML(PageBytes html, std::string_view basePath) {
    // A null page is recorded as 0 bytes; the size is read before html is moved into loads.
    auto const size = html ? html->size() : 0;
    loads.push_back({std::move(html), std::string(basePath)});
    Record("LoadHTML", std::to_string(size) + " bytes, " + std::string(basePath));
}

void RecordingWebView::RaiseWebProcessEnded(WebProcessEnd why) {
    m_webClient.PeerWebProcessEnded(why);
}

// Text view -----------------------------------------------------------------------------------------------

void RecordingTextView::SetText(std::string_view value) {
    text = value;
    Record("SetText", value);
}

void RecordingTextView::SetTextColor(Rgba color) {
    textColor = color;
    Record("SetTextColor", Describe(color));
}

void RecordingTextView::SetBackgroundColor(Rgba color) {
    backgroundColor = color;
    Record("SetBackgroundColor", Describe(color));
}

void RecordingTextView::SetStyle(TextStyle const& style) {
    fontName = style.fontName;
    fontSize = style.fontSize;
    bold = style.bold;
    italic = style.italic;
    underline = style.underline;
    // Each style flag is added to the entry only when it is set.
    Record("SetStyle", fontName + " " + std::to_string(fontSize) + (bold ? " bold" : "") +
                           (italic ? " italic" : "") + (underline ? " underline" : ""));
}

void RecordingTextView::SetAlignment(TextAlignment value) {
    alignment = value;
    // The alignment is logged as its underlying integer.
    Record("SetAlignment", Number(static_cast<int>(value)));
}

void RecordingTextView::SetWrapping(bool value) {
    wrapping = value;
    Record("SetWrapping", Flag(value));
}

void RecordingTextView::SetReadOnly(bool value) {
    readOnly = value;
    Record("SetReadOnly", Flag(value));
}

void RecordingTextView::SetScrollbars(bool horizontal, bool vertical) {
    horizontalScrollbar = horizontal;
    verticalScrollbar = vertical;
    Record("SetScrollbars", Flag(horizontal) + "," + Flag(vertical));
}

void RecordingTextView::SetBorder(bool value) {
    border = value;
    Record("SetBorder", Flag(value));
}

void RecordingTextView::SetLineSpacing(double value) {
    lineSpacing = value;
    // std::to_string writes six decimals, so 1.5 is logged as 1.500000.
    Record("SetLineSpacing", std::to_string(value));
}

void RecordingTextView::SetSpellChecking(bool value) {
    spellChecking = value;
    Record("SetSpellChecking", Flag(value));
}

// Window --------------------------------------------------------------------------------------------------

RecordingWindow::~RecordingWindow() {
    Record("Destroy");
    m_toolkit.Forget(this);
}

void RecordingWindow::SetTitle(std::string_view value) {
    title = value;
    Record("SetTitle", value);
}

void RecordingWindow::SetContentSize(Size size) {
    contentSize = size;
    Record("SetContentSize", Describe(size));
}

void RecordingWindow::SetSizeLimits(Size minimum, Size maximum) {
    minimumSize = minimum;
    maximumSize = maximum;
    Record("SetSizeLimits", Describe(minimum) + "," + Describe(maximum));
}

void RecordingWindow::SetResizable(bool value) {
    resizable = value;
    Record("SetResizable", Flag(value));
}

void RecordingWindow::SetHasCloseButton(bool value) {
    hasCloseButton = value;
    Record("SetHasCloseButton", Flag(value));
}

void RecordingWindow::SetFullScreen(bool value) {
    fullScreen = value;
    Record("SetFullScreen", Flag(value));
}

void RecordingWindow::SetBackgroundColor(std::optional<Rgba> color) {
    backgroundColor = color;
    Record("SetBackgroundColor", color ? Describe(*color) : "none");
}

void RecordingWindow::SetMenuBar(MenuModel const* model) {
    // A null model clears the recorded bar, and the entry names it as none.
    if (model)
        menuBar = *model;
    else
        menuBar.reset();
    Record("SetMenuBar", model ? model->name : "none");
}

void RecordingWindow::CenterOnScreen() {
    Record("CenterOnScreen");
}

void RecordingWindow::AddControl(ControlPeer& control) {
    controls.push_back(&control);
    // A control peer not made by this toolkit has no peer name and is logged as ?.
    auto* recording = dynamic_cast<RecordingPeer*>(&control);
    Record("AddControl", recording ? recording->PeerName() : "?");
}

void RecordingWindow::Show() {
    visible = true;
    Record("Show");
}

void RecordingWindow::Hide() {
    visible = false;
    Record("Hide");
}

void RecordingWindow::Minimize() {
    Record("Minimize");
    // The window manager minimizes the window, and the toolkit reports it from the event loop afterwards,
    // not from inside this call; by then the window may be gone.
    m_toolkit.Queue([alive = std::weak_ptr<bool>(m_alive), this] {
        // The weak pointer expires when the window's m_alive owner is destroyed, so a report
        // queued for a window that is gone does nothing.
        if (!alive.expired())
            RaiseMinimized();
    });
}

void RecordingWindow::Maximize() {
    Record("Maximize");
}

void RecordingWindow::Restore() {
    minimized = false;
    Record("Restore");
}

void RecordingWindow::Redraw() {
    Record("Redraw");
}

void RecordingWindow::RaiseResize(Size content) {
    // The new size is stored before the client hears of it, and Resizing always comes before
    // Resized, as one resize with no sizes in between.
    contentSize = content;
    m_client.PeerResizing(content);
    m_client.PeerResized(content);
}

void RecordingWindow::RaiseMoved(std::int64_t left, std::int64_t top) {
    m_client.PeerMoved(left, top);
}

void RecordingWindow::RaiseMinimized() {
    // Marked minimized before the client is told, so a handler that closes the window sees the
    // state as the platform would leave it.
    minimized = true;
    m_client.PeerMinimized();
}

void RecordingWindow::RaiseMaximized() {
    m_client.PeerMaximized();
}

void RecordingWindow::RaiseRestored() {
    minimized = false;
    m_client.PeerRestored();
}

void RecordingWindow::RaiseLeftFullScreen() {
    // The toolkit leaves full screen first; the client is only told afterwards.
    fullScreen = false;
    m_client.PeerLeftFullScreen();
}

void RecordingWindow::RaiseActivated() {
    m_client.PeerActivated();
}

void RecordingWindow::RaiseDeactivated() {
    m_client.PeerDeactivated();
}

bool RecordingWindow::RaiseCloseRequest() {
    return m_client.PeerCloseRequested();
}

void RecordingWindow::RaiseContextMenu(std::int64_t x, std::int64_t y) {
    m_client.PeerContextMenuRequested(x, y);
}

// Toolkit -------------------------------------------------------------------------------------------------

RecordingToolkit::RecordingToolkit() = default;

RecordingToolkit::~RecordingToolkit() = default;

RecordingToolkit& RecordingToolkit::Current() {
    // Throws when the framework's toolkit is of another type, so a test never reads or writes a
    // log that does not exist.
    auto* recording = dynamic_cast<RecordingToolkit*>(&framework::CurrentToolkit());
    if (!recording)
        throw std::logic_error("the current toolkit is not the recording toolkit");
    return *recording;
}

void RecordingToolkit::EnableHiDPI(bool enabled) {
    hiDPI = enabled;
    Write("toolkit.EnableHiDPI(" + Flag(enabled) + ")");
}

void RecordingToolkit::EnableDarkMode(bool enabled) {
    darkMode = enabled;
    Write("toolkit.EnableDarkMode(" + Flag(enabled) + ")");
}

void RecordingToolkit::PrepareWebEngine() {
    webEngineReady = true;
    Write("toolkit.PrepareWebEngine()");
}

void RecordingToolkit::Initialise(ToolkitClient& client) {
    m_client = &client;
    Write("toolkit.Initialise()");
}

void RecordingToolkit::Run() {
    // Without Initialise there is no client to tell that the toolkit is ready.
    if (!m_client)
        throw framework::RuntimeException("The recording toolkit was asked to run before it was initialised");
    Write("toolkit.Run()");
    m_running = true;
    // A Quit that came before is kept: this run reports ToolkitReady and ends at once. The next run starts
    // afresh.
    struct Stop {
        bool& running;
        bool& quitRequested;
        // Clears both flags on every way out of Run, a throwing step included, so a later Run
        // neither starts with an old Quit nor appears to be running.
        ~Stop() { running = quitRequested = false; }
    } stop{m_running, m_quitRequested};
    // ToolkitReady comes first, so start-up code runs before any script or queued step.
    m_client->ToolkitReady();
    // The script set by WhenNextRunning is taken out and cleared before it runs, so it applies to
    // one run only.
    if (auto script = std::exchange(NextRunScript(), nullptr))
        script(*this);
    // Steps run one at a time in queue order. A step may queue more, and a Quit from any step
    // stops the loop before the next one.
    while (!m_quitRequested && !m_steps.empty()) {
        auto step = std::move(m_steps.front());
        m_steps.pop_front();
        step();
    }
    Write(m_quitRequested ? "toolkit.Run ended by Quit" : "toolkit.Run ended with no step left");
}

void RecordingToolkit::Quit() {
    // Counts every call, repeated ones included.
    ++quitRequests;
    m_quitRequested = true;
    Write("toolkit.Quit()");
}

void RecordingToolkit::ProcessEvents(bool mayBlock) {
    Write(std::string("toolkit.ProcessEvents(") + (mayBlock ? "true" : "false") + ")");
    // Runs at most one queued step and never waits, whatever mayBlock says; an empty queue just
    // returns.
    if (!m_steps.empty()) {
        auto step = std::move(m_steps.front());
        m_steps.pop_front();
        step();
    }
}

void RecordingToolkit::SetApplicationMenuBar(MenuModel const* model) {
    if (model)
        applicationMenuBar = *model;
    else
        applicationMenuBar.reset();
    Write("toolkit.SetApplicationMenuBar(" + (model ? model->name : std::string("none")) + ")");
}

void RecordingToolkit::CloseColorPanel() {
    Write("toolkit.CloseColorPanel()");
}

std::unique_ptr<WindowPeer> RecordingToolkit::CreateWindow(WindowPeerClient& client) {
    RequireInitialised(m_client, "a window");
    auto window =
        std::make_unique<RecordingWindow>(*this, "window" + std::to_string(++m_windowCount), client);
    // The list holds a plain pointer while the caller owns the window; the window's destructor
    // removes it through Forget.
    m_windows.push_back(window.get());
    Write("toolkit.CreateWindow(" + window->PeerName() + ")");
    return window;
}

namespace {

// A timer on the recording clock: cancelled when destroyed before it fires.
class RecordingTimer final : public Timer {
public:
    RecordingTimer(std::weak_ptr<RecordingClock> clock, RecordingClock::Key key)
        : m_clock(std::move(clock))
        , m_key(key) {}
    ~RecordingTimer() override {
        // The weak pointer lets a timer be destroyed after its clock; then there is nothing left
        // to cancel.
        if (auto clock = m_clock.lock())
            clock->Cancel(m_key);
    }

private:
    std::weak_ptr<RecordingClock> m_clock;
    RecordingClock::Key m_key;
};

} // namespace

RecordingClock::Key RecordingClock::Add(Time delay, std::function<void()> callback) {
    // Keys order by due time and then by start count, so timers due together fire in start order,
    // and a negative delay counts as zero. At time 100, two Add(30) calls give keys {130, n} and
    // {130, n+1}.
    Key const key{m_now + std::max(delay, Time{0}), ++m_started};
    m_pending.emplace(key, std::move(callback));
    return key;
}

void RecordingClock::Advance(Time time) {
    auto const until = m_now + time;
    // Fires every callback due by until, earliest first, and moves m_now to each one's due time. A
    // timer started from a callback is measured from that point, and if it is due by until it also
    // fires in this call.
    while (!m_pending.empty() && m_pending.begin()->first.first <= until) {
        auto due = m_pending.extract(m_pending.begin());
        m_now = due.key().first;
        // Taken out first: the callback may cancel or start timers, its own included.
        due.mapped()();
    }
    // Time ends at until even when nothing was due.
    m_now = until;
}

std::vector<RecordingClock::Time> RecordingClock::PendingDelays() const {
    std::vector<Time> delays;
    for (auto const& [key, callback] : m_pending)
        delays.push_back(key.first - m_now);
    return delays;
}

std::unique_ptr<Timer> RecordingToolkit::StartTimer(std::chrono::milliseconds delay,
                                                    std::function<void()> callback) {
    // The timer holds only a weak pointer to the clock and cancels its key when destroyed before
    // it fires.
    return std::make_unique<RecordingTimer>(m_clock, m_clock->Add(delay, std::move(callback)));
}

std::unique_ptr<WebViewPeer> RecordingToolkit::CreateWebView(ControlPeerClient& client,
                                                             WebViewPeerClient& webClient) {
    RequireInitialised(m_client, "a web view");
    auto view = std::make_unique<RecordingWebView>(*this, "webview" + std::to_string(++m_webViewCount),
                                                   client, webClient);
    m_webViews.push_back(view.get());
    Write("toolkit.CreateWebView(" + view->PeerName() + ")");
    return view;
}

std::unique_ptr<TextViewPeer> RecordingToolkit::CreateTextView(ControlPeerClient& client) {
    RequireInitialised(m_client, "a text view");
    auto view =
        std::make_unique<RecordingTextView>(*this, "textview" + std::to_string(++m_textViewCount), client);
    m_textViews.push_back(view.get());
    Write("toolkit.CreateTextView(" + view->PeerName() + ")");
    return view;
}

std::function<void(RecordingToolkit&)>& RecordingToolkit::NextRunScript() {
    // A function-local static shared by every toolkit, so a test can set the script before the
    // framework makes the toolkit.
    static std::function<void(RecordingToolkit&)> script;
    return script;
}

void RecordingToolkit::WhenNextRunning(std::function<void(RecordingToolkit&)> script) {
    NextRunScript() = std::move(script);
}

void RecordingToolkit::Queue(std::function<void()> step) {
    // The step waits until Run or ProcessEvents takes it; nothing runs here.
    m_steps.push_back(std::move(step));
}

void RecordingToolkit::ChooseMenuCommand(std::string_view command) {
    // A real toolkit has no menus before it is initialised; a test that chooses one earlier is mistaken.
    if (!m_client)
        throw std::logic_error("menu command " + std::string(command) +
                               " chosen before the framework initialised the toolkit");
    Write("toolkit.MenuCommand(" + std::string(command) + ")");
    // The command is logged before the client handles it, so entries the handling writes come
    // after it.
    m_client->MenuCommand(command);
}

void RecordingToolkit::RequestTermination() {
    if (!m_client)
        throw std::logic_error("termination requested before the framework initialised the toolkit");
    Write("toolkit.TerminationRequested");
    m_client->TerminationRequested();
}

void RecordingToolkit::LoseDisplay(std::string_view display) {
    if (!m_client)
        throw std::logic_error("display lost before the framework initialised the toolkit");
    Write("toolkit.DisplayLost(" + std::string(display) + ")");
    m_client->DisplayLost(display);
}

void RecordingToolkit::Write(std::string entry) {
    m_log.push_back(std::move(entry));
}

std::optional<std::size_t> RecordingToolkit::Find(std::string_view entry) const {
    // Matches whole entries, not prefixes, and gives the index of the first match, so two Find
    // results can be compared for log order.
    auto found = std::ranges::find(m_log, entry);
    if (found == m_log.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - m_log.begin());
}

std::vector<std::string> RecordingToolkit::EntriesStartingWith(std::string_view prefix) const {
    std::vector<std::string> entries;
    for (auto const& entry : m_log) {
        if (entry.starts_with(prefix))
            entries.push_back(entry);
    }
    return entries;
}

void RecordingToolkit::Forget(RecordingWindow* window) {
    std::erase(m_windows, window);
}

void RecordingToolkit::Forget(RecordingControl* control) {
    // The control is removed by address from both lists; only the list that holds it changes.
    std::erase_if(m_webViews, [&](RecordingWebView* view) { return view == control; });
    std::erase_if(m_textViews, [&](RecordingTextView* view) { return view == control; });
}

} // namespace testing_support
