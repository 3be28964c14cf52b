#include "ToolkitContract.h"
#include "XDisplay.h"

#include "toolkit/gtk/GtkToolkitChoice.h"

#include <thread>

namespace toolkit_tests {
namespace {

// The GTK toolkit's time is the clock's: letting time pass handles events as they come. A shown window is
// on screen once the window manager has activated it, and the user closes it with the window manager's key.
struct GtkKind {
    static std::unique_ptr<Toolkit> Make() { return gtk::MakeGtkToolkit(); }
    static void Pass(Toolkit& toolkit, std::chrono::milliseconds time) {
        auto until = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < until) {
            toolkit.ProcessEvents(false);
            std::this_thread::sleep_for(2ms);
        }
    }
    static void WaitUntilShown(Toolkit& toolkit, RecordingWindowClient& client) {
        for (auto passed = 0ms; client.activated == 0 && passed < 20s; passed += 50ms)
            Pass(toolkit, 50ms);
        ASSERT_GT(client.activated, 0) << "the window did not appear";
    }
    static void AskToClose(Toolkit&, WindowPeer&) { SendKeys("alt+F4"); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Gtk, ToolkitContract, GtkKind);

} // namespace
} // namespace toolkit_tests
