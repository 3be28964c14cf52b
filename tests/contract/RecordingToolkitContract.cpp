#include "RecordingToolkit.h"
#include "ToolkitContract.h"

namespace toolkit_tests {
namespace {

// The recording toolkit's time is its own clock: letting time pass moves it on and handles what the event
// loop has queued meanwhile. Its windows are on screen once shown, and the user's close is raised at once.
struct RecordingKind {
    static std::unique_ptr<Toolkit> Make() { return testing_support::MakeRecordingToolkit(); }
    static void Pass(Toolkit& toolkit, std::chrono::milliseconds time) {
        auto& recording = dynamic_cast<testing_support::RecordingToolkit&>(toolkit);
        recording.AdvanceTime(time);
        recording.ProcessEvents(false);
    }
    static void WaitUntilShown(Toolkit&, RecordingWindowClient&) {}
    static void AskToClose(Toolkit&, WindowPeer& window) {
        dynamic_cast<testing_support::RecordingWindow&>(window).RaiseCloseRequest();
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Recording, ToolkitContract, RecordingKind);

} // namespace
} // namespace toolkit_tests
