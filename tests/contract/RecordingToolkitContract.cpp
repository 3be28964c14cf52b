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

// The stand-in's events are the steps a test queues: a run after a kept Quit ends at once, before any of
// them, and the next run performs them.
TEST(RecordingToolkit, ARunAfterAKeptQuitEndsBeforeItsStepsAndTheNextRunPerformsThem) {
    testing_support::RecordingToolkit toolkit;
    RecordingToolkitClient client;
    int performed = 0;
    toolkit.Initialise(client);
    toolkit.Queue([&] { ++performed; });
    toolkit.Quit();
    toolkit.Run();
    EXPECT_EQ(client.readyReports, 1);
    EXPECT_EQ(performed, 0) << "a step ran after a kept Quit";
    toolkit.Run();
    EXPECT_EQ(performed, 1);
}

} // namespace
} // namespace toolkit_tests
