#pragma once

#include "toolkit/Toolkit.h"
#include "toolkit/gtk/AppearanceWatcher.h"
#include "toolkit/gtk/DeferredWindowDestroyer.h"
#include "toolkit/gtk/DesktopServiceStarter.h"
#include "toolkit/gtk/EngineThreadSignal.h"
#include "toolkit/gtk/MenuActions.h"
#include "toolkit/gtk/RenderingChoice.h"
#include "toolkit/gtk/TerminationSignals.h"
#include "toolkit/gtk/WebEngine.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <memory>
#include <optional>

namespace framework::toolkit::gtk {

// The GTK 4 toolkit. Initialise opens the display and readies what windows need (their menu commands and
// accelerators, the appearance), so that windows can be made from then on; Run runs the main loop. No
// application object is registered on the session bus: start-up waits on no bus. Settings made before
// Initialise (dark mode, the web engine, the application's menu bar) are kept and take effect there.
//
// PrepareWebEngine, or Initialise if it comes first, chooses how the run draws (RenderingChoice.h) and
// starts the desktop services that GTK and the engine will ask for, in the background
// (DesktopServiceStarter.h).
//
// Quit ends the event loop. A Quit that comes before Run, or while ToolkitReady is being reported, is kept:
// Run then reports ToolkitReady and returns at once. Closing the last window does not end the loop.
//
// SIGTERM, SIGINT, SIGHUP and SIGUSR2 are taken from construction on (TerminationSignals.h; SIGUSR1 is the
// web engine's) and reported as TerminationRequested while the loop runs; one that arrives before is
// reported right after ToolkitReady. When the X display goes away, the client hears DisplayLost and the
// process ends with status 1 (DisplayLoss.h). PrepareWebEngine and Initialise open the display first and
// raise RuntimeException, naming it, when it cannot be opened. Quitting, and destroying the toolkit, end the
// web process of every live web view at once, so that none outlives the program.
class GtkToolkit final : public Toolkit {
public:
    GtkToolkit();
    ~GtkToolkit() override;

    // GTK scales by itself to the screen's scale factor: there is nothing to turn on.
    void EnableHiDPI(bool) override {}
    void EnableDarkMode(bool enabled) override { m_darkMode = enabled; }
    // Opens the display first, and raises RuntimeException naming it when it cannot be opened.
    void PrepareWebEngine() override;

    // Opens the display first, and raises RuntimeException naming it when it cannot be opened.
    void Initialise(ToolkitClient& client) override;
    void Run() override;
    void Quit() override;
    bool IsRunning() const override { return m_stage == Stage::Running || m_stage == Stage::Quitting; }
    void ProcessEvents(bool mayBlock) override;
    std::unique_ptr<Timer> StartTimer(std::chrono::milliseconds delay,
                                      std::function<void()> callback) override;

    void SetApplicationMenuBar(MenuModel const* menuBar) override;
    // GTK has no shared colour panel, and this toolkit opens no colour chooser: there is nothing to close.
    void CloseColorPanel() override {}

    std::unique_ptr<WindowPeer> CreateWindow(WindowPeerClient& client) override;
    std::unique_ptr<WebViewPeer> CreateWebView(ControlPeerClient& client,
                                               WebViewPeerClient& webClient) override;
    std::unique_ptr<TextViewPeer> CreateTextView(ControlPeerClient& client) override;

private:
    // The life of the event loop, one stage at a time. Before the first Run and after each one the loop is
    // Idle; a Quit or a termination signal that comes then is kept for the next Run.
    enum class Stage {
        Idle,
        QuitBeforeRun,   // Run reports ToolkitReady and ends at once.
        SignalBeforeRun, // Run reports TerminationRequested right after ToolkitReady.
        Running,
        Quitting, // Quit came while the loop runs: it ends once the current event is handled.
    };

    void ReportMenuCommand(std::string const& name);
    void ReportAppearanceChanged();
    void InstallApplicationMenuBar();
    void ReportTerminationRequest();
    void ChooseRenderingOnce();

    ToolkitClient* m_client{nullptr};
    Stage m_stage{Stage::Idle};
    std::unique_ptr<DesktopServiceStarter> m_desktopServices;
    // Made by Initialise: their presence is what lets peers be made.
    std::unique_ptr<MenuActions> m_menuActions;
    std::unique_ptr<DeferredWindowDestroyer> m_windowDestroyer;
    std::unique_ptr<AppearanceWatcher> m_appearance;
    std::unique_ptr<WebEngine> m_webEngine;
    std::optional<RenderingChoice> m_rendering;
    std::optional<MenuModel> m_applicationMenuBar;
    bool m_darkMode{false};
    // Last, so that it goes first: no signal is reported to a toolkit being taken apart.
    TerminationSignals m_terminationSignals{[this] { ReportTerminationRequest(); }, EngineThreadSignal()};
};

} // namespace framework::toolkit::gtk
