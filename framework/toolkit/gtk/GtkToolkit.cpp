#include "toolkit/gtk/GtkToolkit.h"

#include "toolkit/gtk/FocusMemory.h"
#include "toolkit/gtk/GlibTimer.h"
#include "toolkit/gtk/GtkTextViewPeer.h"
#include "toolkit/gtk/GtkWebViewPeer.h"
#include "toolkit/gtk/GtkWindowPeer.h"

namespace framework::toolkit {

std::unique_ptr<Toolkit> MakeToolkit() {
    return std::make_unique<gtk::GtkToolkit>();
}

} // namespace framework::toolkit

namespace framework::toolkit::gtk {

GtkToolkit::GtkToolkit() = default;

GtkToolkit::~GtkToolkit() {
    m_client = nullptr;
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
    if (!m_webEngine)
        m_webEngine = std::make_unique<WebEngine>();
}

void GtkToolkit::Initialise(ToolkitClient& client) {
    m_client = &client;
    if (m_application)
        return;
    // No application id and not unique: no name is claimed on the session bus, and any number of
    // instances can run side by side.
    m_application = GObjectPtr<GtkApplication>::Adopt(gtk_application_new(nullptr, G_APPLICATION_NON_UNIQUE));
    m_handlers.Connect(m_application.get(), "activate", G_CALLBACK(on_activate), this);
    // Registering runs the application's start-up (GTK's initialisation) now, so that windows can be made
    // before the event loop runs.
    GError* error = nullptr;
    if (!g_application_register(G_APPLICATION(m_application.get()), nullptr, &error)) {
        g_warning("The GTK application could not be registered: %s",
                  error ? error->message : "no reason given");
        g_clear_error(&error);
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
    if (!m_application) {
        g_critical("The GTK toolkit was asked to run before it was initialised.");
        return;
    }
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
    if (!m_menuActions) {
        g_critical("The GTK toolkit was asked for a window before it was initialised.");
        return nullptr;
    }
    return std::make_unique<GtkWindowPeer>(client, m_application.get(), *m_menuActions, *m_windowDestroyer);
}

std::unique_ptr<WebViewPeer> GtkToolkit::CreateWebView(ControlPeerClient& client,
                                                       WebViewPeerClient& webClient) {
    PrepareWebEngine();
    return std::make_unique<GtkWebViewPeer>(client, webClient, *m_webEngine);
}

std::unique_ptr<TextViewPeer> GtkToolkit::CreateTextView(ControlPeerClient& client) {
    return std::make_unique<GtkTextViewPeer>(client);
}

void GtkToolkit::on_activate(GApplication* application, gpointer self) {
    auto* toolkit = static_cast<GtkToolkit*>(self);
    if (toolkit->m_client)
        toolkit->m_client->ToolkitReady();
    if (toolkit->m_quitRequested)
        g_application_quit(application);
}

void GtkToolkit::ReportMenuCommand(std::string const& name) {
    if (m_client)
        m_client->MenuCommand(name);
    if (m_application)
        RestoreFocusAfterMenu(m_application.get());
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
