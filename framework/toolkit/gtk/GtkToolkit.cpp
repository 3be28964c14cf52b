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

namespace framework::toolkit {

std::unique_ptr<Toolkit> MakeToolkit() {
    return std::make_unique<gtk::GtkToolkit>();
}

} // namespace framework::toolkit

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
    // The windows of closed peers go now, and with them their hold on the application.
    m_windowDestroyer.reset();
    m_menuActions.reset();
    // An application that was started but never run keeps what its start-up took, and stays exported on
    // the session bus; running it once with nothing holding it goes straight through its shutdown. A window
    // still open would hold it, and the run would not end: then it is left as it is.
    auto* application = G_APPLICATION(m_application.get());
    if (application && !m_hasRun && g_application_get_is_registered(application) &&
        !gtk_application_get_windows(m_application.get())) {
        m_quitRequested = true;
        g_application_run(application, 0, nullptr);
    }
    m_handlers.DisconnectAll();
}

void GtkToolkit::PrepareWebEngine() {
    ChooseRenderingOnce();
    OpenDisplay();
    if (m_webEngine)
        return;
    m_webEngine = std::make_unique<WebEngine>();
}

void GtkToolkit::ChooseRenderingOnce() {
    // Before GTK opens the display and before the web engine starts its threads: the choice may set
    // GSK_RENDERER and GDK_DEBUG.
    if (!m_rendering)
        m_rendering = ApplyRenderingChoice();
}

void GtkToolkit::Initialise(ToolkitClient& client) {
    ChooseRenderingOnce();
    OpenDisplay();
    m_client = &client;
    WatchDisplayLoss(&client);
    if (m_application)
        return;
    // No application id and not unique: no name is claimed on the session bus, and any number of
    // instances can run side by side.
    m_application = GObjectPtr<GtkApplication>::Adopt(gtk_application_new(nullptr, G_APPLICATION_NON_UNIQUE));
    m_handlers.Connect(m_application.get(), "activate", on_activate, this);
    // Registering runs the application's start-up (GTK's initialisation) now, so that windows can be made
    // before the event loop runs.
    GError* error = nullptr;
    if (!g_application_register(G_APPLICATION(m_application.get()), nullptr, &error)) {
        std::string reason = error ? error->message : "no reason given";
        g_clear_error(&error);
        m_handlers.DisconnectAll();
        m_application.Reset();
        throw RuntimeException("The GTK application could not be registered: " + reason);
    }
    m_windowDestroyer = std::make_unique<DeferredWindowDestroyer>();
    m_menuActions = std::make_unique<MenuActions>(
        m_application.get(), [this](std::string const& name) { ReportMenuCommand(name); });
    InstallApplicationMenuBar();
    if (m_darkMode) {
        m_appearance = std::make_unique<AppearanceWatcher>([this] { ReportAppearanceChanged(); });
        m_appearance->Start();
    }
}

void GtkToolkit::Run() {
    if (!m_application)
        throw RuntimeException("The GTK toolkit was asked to run before it was initialised");
    auto* application = G_APPLICATION(m_application.get());
    m_running = true;
    m_hasRun = true;
    // Only Quit ends the loop: closing the last window does not end the application by itself.
    g_application_hold(application);
    // The process arguments are not interpreted.
    g_application_run(application, 0, nullptr);
    g_application_release(application);
    m_running = false;
    m_quitRequested = false;
}

void GtkToolkit::Quit() {
    m_quitRequested = true;
    if (m_webEngine)
        m_webEngine->EndWebProcesses();
    if (m_running && m_application)
        g_application_quit(G_APPLICATION(m_application.get()));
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
    return std::make_unique<GtkWindowPeer>(client, m_application.get(), *m_menuActions, *m_windowDestroyer);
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

void GtkToolkit::on_activate(GApplication* application, gpointer self) noexcept {
    auto* toolkit = static_cast<GtkToolkit*>(self);
    if (toolkit->m_client)
        toolkit->m_client->ToolkitReady();
    if (std::exchange(toolkit->m_terminationPending, false))
        toolkit->ReportTerminationRequest();
    if (toolkit->m_quitRequested)
        g_application_quit(application);
}

void GtkToolkit::ReportMenuCommand(std::string const& name) {
    if (m_client)
        m_client->MenuCommand(name);
    if (m_application)
        RestoreFocusAfterMenu(m_application.get());
}

void GtkToolkit::ReportTerminationRequest() {
    // A run that is already ending needs no second request.
    if (m_quitRequested)
        return;
    if (m_client && m_running)
        m_client->TerminationRequested();
    else
        m_terminationPending = true;
}

void GtkToolkit::ReportAppearanceChanged() {
    if (m_client)
        m_client->AppearanceChanged();
}

void GtkToolkit::InstallApplicationMenuBar() {
    if (!m_menuActions)
        return;
    MenuModel const* model = m_applicationMenuBar ? &*m_applicationMenuBar : nullptr;
    m_menuActions->Install(this, model);
    if (model) {
        auto menu = BuildMenuBar(*model);
        gtk_application_set_menubar(m_application.get(), G_MENU_MODEL(menu.get()));
    } else {
        gtk_application_set_menubar(m_application.get(), nullptr);
    }
}

} // namespace framework::toolkit::gtk
