#include "toolkit/gtk/GtkToolkit.h"

#include "toolkit/gtk/DisplayCheck.h"
#include "toolkit/gtk/DisplayLoss.h"
#include "toolkit/gtk/FocusMemory.h"
#include "toolkit/gtk/GlibTimer.h"
#include "toolkit/gtk/GpuProbe.h"
#include "toolkit/gtk/GtkTextViewPeer.h"
#include "toolkit/gtk/GtkWebViewPeer.h"
#include "toolkit/gtk/GtkWindowPeer.h"
#include "toolkit/gtk/WebViewFactory.h"

#include <utility>

#include "runtime/Exceptions.h"

#include <string>

namespace framework::toolkit::gtk {

namespace {

// GTK can make no widget before it is initialised: asking for one is a fault of the caller, reported to it
// rather than left to GTK's warnings and a null peer.
[[noreturn]] void RaiseNotInitialised(char const* what) {
    throw RuntimeException(std::string("The GTK toolkit was asked for ") + what +
                           " before it was initialised");
}

} // namespace

GtkToolkit::GtkToolkit() = default;

GtkToolkit::~GtkToolkit() {
    m_client = nullptr;
    WatchDisplayLoss(nullptr);
    if (m_webEngine)
        m_webEngine->EndWebProcesses();
    m_appearance.reset();
    // The windows of closed peers go now.
    m_windowDestroyer.reset();
    m_menuActions.reset();
}

void GtkToolkit::PrepareWebEngine() {
    ChooseRenderingOnce();
    OpenDisplay();
    if (m_webEngine)
        return;
    m_webEngine = std::make_unique<WebEngine>();
}

void GtkToolkit::ChooseRenderingOnce() {
    if (m_rendering)
        return;
    // Before GTK opens the display and before the web engine or GDBus start their threads: the choice may
    // set environment variables.
    m_rendering = ApplyRenderingChoice();
    m_desktopServices = std::make_unique<DesktopServiceStarter>();
}

void GtkToolkit::Initialise(ToolkitClient& client) {
    ChooseRenderingOnce();
    OpenDisplay();
    m_client = &client;
    WatchDisplayLoss(&client);
    if (m_menuActions)
        return;
    m_windowDestroyer = std::make_unique<DeferredWindowDestroyer>();
    m_menuActions =
        std::make_unique<MenuActions>([this](std::string const& name) { ReportMenuCommand(name); });
    InstallApplicationMenuBar();
    if (m_darkMode) {
        m_appearance = std::make_unique<AppearanceWatcher>([this] { ReportAppearanceChanged(); });
        m_appearance->Start();
    }
}

void GtkToolkit::Run() {
    if (!m_menuActions)
        throw RuntimeException("The GTK toolkit was asked to run before it was initialised");
    auto const before = std::exchange(m_stage, Stage::Running);
    if (m_client)
        m_client->ToolkitReady();
    if (before == Stage::SignalBeforeRun)
        ReportTerminationRequest();
    if (before == Stage::QuitBeforeRun && m_stage == Stage::Running)
        m_stage = Stage::Quitting;
    while (m_stage == Stage::Running)
        g_main_context_iteration(nullptr, TRUE);
    m_stage = Stage::Idle;
}

void GtkToolkit::Quit() {
    switch (m_stage) {
    case Stage::Idle:
    case Stage::SignalBeforeRun:
        // The quit wins over a signal that came before: the run ends as asked.
        m_stage = Stage::QuitBeforeRun;
        break;
    case Stage::Running:
        m_stage = Stage::Quitting;
        // The loop may be waiting for an event: it wakes to see the stage.
        g_main_context_wakeup(nullptr);
        break;
    case Stage::QuitBeforeRun:
    case Stage::Quitting:
        break;
    }
    if (m_webEngine)
        m_webEngine->EndWebProcesses();
}

void GtkToolkit::ProcessEvents(bool mayBlock) {
    g_main_context_iteration(nullptr, mayBlock);
}

std::unique_ptr<Timer> GtkToolkit::StartTimer(std::chrono::milliseconds delay,
                                              std::function<void()> callback) {
    return std::make_unique<GlibTimer>(delay, std::move(callback));
}

void GtkToolkit::SetApplicationMenuBar(MenuModel const* menuBar) {
    if (menuBar)
        m_applicationMenuBar = *menuBar;
    else
        m_applicationMenuBar.reset();
    InstallApplicationMenuBar();
}

std::unique_ptr<WindowPeer> GtkToolkit::CreateWindow(WindowPeerClient& client) {
    if (!m_menuActions)
        RaiseNotInitialised("a window");
    return std::make_unique<GtkWindowPeer>(client, *m_menuActions, *m_windowDestroyer);
}

std::unique_ptr<WebViewPeer> GtkToolkit::CreateWebView(ControlPeerClient& client,
                                                       WebViewPeerClient& webClient) {
    if (!m_menuActions)
        RaiseNotInitialised("a web view");
    PrepareWebEngine();
    auto view = MakeWebView(*m_webEngine, m_rendering->webAcceleration);
    return std::make_unique<GtkWebViewPeer>(client, webClient, view.get());
}

std::unique_ptr<TextViewPeer> GtkToolkit::CreateTextView(ControlPeerClient& client) {
    if (!m_menuActions)
        RaiseNotInitialised("a text view");
    return std::make_unique<GtkTextViewPeer>(client);
}

void GtkToolkit::ReportMenuCommand(std::string const& name) {
    if (m_client)
        m_client->MenuCommand(name);
    RestoreFocusAfterMenu();
}

void GtkToolkit::ReportTerminationRequest() {
    switch (m_stage) {
    case Stage::Idle:
        m_stage = Stage::SignalBeforeRun;
        break;
    case Stage::Running:
        if (m_client)
            m_client->TerminationRequested();
        break;
    // A run that is already ending, or asked for once, needs no second request.
    case Stage::SignalBeforeRun:
    case Stage::QuitBeforeRun:
    case Stage::Quitting:
        break;
    }
}

void GtkToolkit::ReportAppearanceChanged() {
    if (m_client)
        m_client->AppearanceChanged();
}

void GtkToolkit::InstallApplicationMenuBar() {
    if (!m_menuActions)
        return;
    // A window shows no application menu bar of its own: the bar's commands and accelerators reach every
    // window through the menu actions.
    m_menuActions->Install(this, m_applicationMenuBar ? &*m_applicationMenuBar : nullptr);
}

} // namespace framework::toolkit::gtk
