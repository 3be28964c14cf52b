/*
 * Drives the program's start-up through dorvo::_Main, and the whole process through
 * dorvo::ProcessEntry, against a recording toolkit whose log shows which platform calls were made
 * and in what order. Each run gives the toolkit a script through RecordingToolkit::WhenNextRunning
 * that acts as the event loop, and captures stderr, where unhandled exceptions are reported. Fail
 * points make one start-up step raise at a time. The tests then check what that step leaves
 * behind, that the report appears once and that the exit status records it. Other tests cover the
 * temporary folder, the finalisers and App's event and operation tables.
 */
#include "ProgramFixture.h"
#include "ScratchFolder.h"
#include "app/App.h"
#include "desktop/FailPoints.h"
#include "desktop/FileTypeRegistry.h"
#include "desktop/WindowList.h"
#include "run/Dispatch.h"
#include "run/FailPoints.h"
#include "window/Window1.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

using namespace framework;
using testing_support::ProgramRun;
using testing_support::RecordingToolkit;

namespace {

// The framework version the program declares it was built against.
constexpr double kDeclaredFrameworkVersion = 1.0;

// A framework exception that counts the counted copies made of it. The exception helper keeps such a copy
// of whatever a toolkit callback raises, so the count shows whether a callback entered through it.
class CopyCountingException final : public RuntimeException {
public:
    // Keeps a pointer to the caller's counter, so the counter must outlive every copy.
    CopyCountingException(std::string message, int& copies)
        : RuntimeException(std::move(message))
        , m_copies(&copies) {}
    // Each call adds one to the shared counter. Plain copy construction, including the copy made
    // here and the one the throw in Raise makes, does not count.
    Ref<RuntimeException> Clone() const override {
        ++*m_copies;
        return make<CopyCountingException>(*this);
    }
    // Throws by value as this final class, so a handler sees a CopyCountingException and not a
    // sliced RuntimeException.
    [[noreturn]] void Raise() const override { throw *this; }

private:
    int* m_copies;
};

// Binds `event` in a class's handler table for the life of the object; the table is the program's own, so
// it is left as it was found.
class HandlerBoundForTheTest {
public:
    HandlerBoundForTheTest(ClassRecord& record, std::string_view event)
        : m_record(record)
        , m_event(event) {
        // The handler accepts any arguments and returns an empty Value; only its presence in the
        // table matters to IsEventImplemented.
        m_record.BindHandler(m_event, [](Object*, std::span<Value const>) -> Value { return {}; });
    }
    // Binding nullptr removes the handler again.
    ~HandlerBoundForTheTest() { m_record.BindHandler(m_event, nullptr); }
    // Copying is deleted so the binding is undone exactly once.
    HandlerBoundForTheTest(HandlerBoundForTheTest const&) = delete;
    HandlerBoundForTheTest& operator=(HandlerBoundForTheTest const&) = delete;

private:
    ClassRecord& m_record;
    // A view, so the string passed in must outlive this object; the tests pass literals.
    std::string_view m_event;
};

class Startup : public ProgramRun {
protected:
    // Runs the main routine as the process would, with `script` as what the event loop does.
    std::string RunMain(std::function<void(RecordingToolkit&)> script) {
        // Registered before _Main so that it stands in for the loop's work in this run only.
        RecordingToolkit::WhenNextRunning(std::move(script));
        ::testing::internal::CaptureStderr();
        dorvo::_Main();
        // Everything _Main wrote to stderr; an empty string means no unhandled exception was
        // reported.
        return ::testing::internal::GetCapturedStderr();
    }

    // Whether a toolkit callback made now enters through the exception helper. The callback's exception
    // ends the run, so a test asks this after it has checked the run's exit status.
    static bool CallbacksEnterThroughTheExceptionHelper() {
        // A fresh counter and a probe that throws at once, so the count reflects only this call.
        int copies = 0;
        ::testing::internal::CaptureStderr();
        DispatchFromToolkit("a probe", [&] { throw CopyCountingException("probe", copies); });
        auto const report = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(report.find("in a probe: probe"), std::string::npos) << report;
        // One counted copy means the helper cloned the exception. With no helper installed the
        // count stays 0, as the initialiser test expects.
        return copies == 1;
    }

    static std::size_t Count(std::string const& text, std::string const& part) {
        std::size_t count = 0;
        // Restarting the search one past each hit also counts overlapping occurrences.
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }
};

TEST_F(Startup, ANormalStartRegistersTheTypeThenTheApplicationThenMakesOneWindowAndRunsTheLoop) {
    UsePage("<p>page</p>");
    bool sawWindowWhileRunning = false;
    double versionWhileRunning = 0;
    // The script runs inside the loop, so it sees the window and version that start-up has already
    // set; Quit then ends the run normally.
    auto const report = RunMain([&](RecordingToolkit& toolkit) {
        sawWindowWhileRunning = WindowList::All().size() == 1 && toolkit.Windows().size() == 1;
        versionWhileRunning = _RuntimeFrameworkVersion();
        toolkit.Quit();
    });
    EXPECT_EQ(report, "");
    EXPECT_TRUE(sawWindowWhileRunning);
    EXPECT_EQ(versionWhileRunning, kDeclaredFrameworkVersion);

    auto const& log = Toolkit().Log();
    // A missing entry fails the EXPECT_TRUE and is placed at the log's end, so the orderings still
    // compare without reading an empty optional.
    auto at = [&](std::string_view entry) {
        auto found = Toolkit().Find(entry);
        EXPECT_TRUE(found) << entry;
        return found.value_or(log.size());
    };
    // The chain fixes the platform set-up order, then Initialise and Run. It also shows that the
    // window is created only after the loop has started.
    EXPECT_LT(at("toolkit.EnableHiDPI(true)"), at("toolkit.EnableDarkMode(true)"));
    EXPECT_LT(at("toolkit.EnableDarkMode(true)"), at("toolkit.PrepareWebEngine()"));
    EXPECT_LT(at("toolkit.PrepareWebEngine()"), at("toolkit.CloseColorPanel()"));
    EXPECT_LT(at("toolkit.CloseColorPanel()"), at("toolkit.Initialise()"));
    EXPECT_LT(at("toolkit.Initialise()"), at("toolkit.Run()"));
    EXPECT_LT(at("toolkit.Run()"), at("toolkit.CreateWindow(window1)"));
    // Each step appears exactly once, so no part of start-up repeats.
    for (auto step : {"toolkit.EnableHiDPI", "toolkit.EnableDarkMode", "toolkit.PrepareWebEngine",
                      "toolkit.CloseColorPanel", "toolkit.Initialise", "toolkit.CreateWindow"})
        EXPECT_EQ(Toolkit().EntriesStartingWith(step).size(), 1u) << step << " once";

    ASSERT_EQ(FileTypeRegistry::Entries().size(), 1u);
    // One entry and one registration together show the type was registered once, not twice into
    // the same entry.
    EXPECT_EQ(FileTypeRegistry::RegistrationCount(), 1u);

    auto app = ::App();
    ASSERT_TRUE(app);
    EXPECT_EQ(app->MajorVersion(), 1);
    EXPECT_EQ(app->MinorVersion(), 0);
    EXPECT_EQ(app->BugVersion(), 0);
    EXPECT_EQ(app->NonReleaseVersion(), 3);
    EXPECT_EQ(app->StageCode(), 3);
    EXPECT_FALSE(app->LongVersion().empty());
    EXPECT_EQ(app->LongVersion().find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(app->ShortVersion(), "1.0");
    EXPECT_EQ(app->PackageInfo(), "");
    // The application's menu bar is the same object that ::MainMenuBar() returns.
    EXPECT_EQ(app->MenuBar(), ::MainMenuBar());
    // The normal status remains because the script quit without an exception.
    EXPECT_EQ(_RuntimeExit(), kExitNormal);
}

// A callback's exception reaches the report through the helper, which keeps one counted copy of it.
TEST_F(Startup, AnExceptionFromAToolkitCallbackWhileRunningPassesThroughTheExceptionHelper) {
    UsePage("<p>page</p>");
    int copies = 0;
    auto const report = RunMain([&](RecordingToolkit&) {
        // DispatchFromToolkit plays the toolkit calling into the program from inside the running
        // loop.
        DispatchFromToolkit("a menu command", [&] { throw CopyCountingException("refused", copies); });
    });
    EXPECT_EQ(copies, 1);
    // Counting the report line, rather than only finding it, catches the same exception being
    // reported twice.
    EXPECT_EQ(Count(report, "unhandled RuntimeException in a menu command: refused"), 1u) << report;
    EXPECT_EQ(_RuntimeExit(), kExitAfterUnhandledException);
}

TEST_F(Startup, TheDocumentTypeIsRegisteredBeforeAnyApplicationObjectExists) {
    // Only the file-type step runs, without _Main, so the registry holds the type while no
    // application object exists.
    dorvo::_InitFileTypes();
    EXPECT_FALSE(::App());
    ASSERT_EQ(FileTypeRegistry::Entries().size(), 1u);
    EXPECT_EQ(FileTypeRegistry::Entries()[0].name, "Dorvo Display Screen");
}

// What each failing step leaves behind; every failure is reported once and nothing after it runs.
TEST_F(Startup, AFailingStepIsReportedOnceAndStopsEverythingAfterIt) {
    // The three flags record what exists after the named step fails; `reported` is the stage named
    // in the report line.
    struct Case {
        char const* name;
        FailPoint& point;
        bool typeRegistered;
        bool applicationRegistered;
        bool menuBarMade;
        char const* reported;
    };
    // The flags only grow from row to row, consistent with the steps running in this order. Only
    // the hand-over of the late start-up is reported under its own stage; every earlier step
    // counts as the early start-up.
    Case const cases[] = {
        {"preparing the web engine", fail::InitPlugins, false, false, false, "the early start-up"},
        {"registering the document type", fail::RegisterFileType, false, false, false, "the early start-up"},
        {"setting the version data", fail::SetVersionData, true, false, false, "the early start-up"},
        {"installing the menu bar", fail::ApplicationSetMenuBar, true, false, true, "the early start-up"},
        {"registering the application", fail::RegisterAppObject, true, false, true, "the early start-up"},
        {"closing the colour panel", fail::ColorPanelClose, true, true, true, "the early start-up"},
        {"handing over the late start-up", fail::FrameworkInitialization, true, true, true,
         "the hand-over of the late start-up"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // TearDown then SetUp give each case a fresh fixture, so one case's registrations, windows
        // and exit status do not carry into the next.
        TearDown();
        SetUp();
        UsePage("<p>page</p>");
        // Armed for this iteration only; when its step is reached it raises an IOException
        // carrying the case name.
        ScopedFailPoint failing(c.point, IOException(c.name));
        bool loopRan = false;
        auto const report = RunMain([&](RecordingToolkit& toolkit) {
            loopRan = true;
            toolkit.Quit();
        });
        EXPECT_EQ(Count(report, std::string("unhandled IOException in ") + c.reported + ": " + c.name), 1u)
            << report;
        EXPECT_FALSE(loopRan);
        EXPECT_FALSE(Toolkit().Logged("toolkit.Run()"));
        EXPECT_TRUE(WindowList::All().empty());
        // Compares fail points by address: the web engine's log entry is missing only when that
        // preparation itself fails.
        EXPECT_EQ(Toolkit().Logged("toolkit.PrepareWebEngine()"), &c.point != &fail::InitPlugins)
            << "the platform set-up comes first";
        // Dark mode is enabled in every case, so it runs before every step that can fail.
        EXPECT_TRUE(Toolkit().Logged("toolkit.EnableDarkMode(true)"));
        EXPECT_EQ(FileTypeRegistry::Entries().size(), c.typeRegistered ? 1u : 0u);
        EXPECT_EQ(static_cast<bool>(_GetAppObject()), c.applicationRegistered);
        EXPECT_EQ(static_cast<bool>(dorvo::MainMenuBar::_implicitInstance), c.menuBarMade);
        if (c.applicationRegistered) {
            // Once the application is registered, its menu bar is the instance made earlier.
            EXPECT_EQ(::App()->MenuBar(), dorvo::MainMenuBar::_implicitInstance);
        }
        EXPECT_EQ(_RuntimeExit(), kExitAfterUnhandledException);
        // The hook and the version come before every step that can fail.
        EXPECT_EQ(_RuntimeFrameworkVersion(), kDeclaredFrameworkVersion);
        EXPECT_TRUE(CallbacksEnterThroughTheExceptionHelper());
    }
}

TEST_F(Startup, AnExceptionPendingFromTheInitialisersIsReportedOnceAndNothingStarts) {
    TearDown();
    // Rebuilds the fixture through RunFixture's SetUp only, and then runs the initialisers here by
    // hand.
    RunFixture::SetUp();
    {
        ScopedFailPoint failing(fail::Initialiser, NilObjectException("initialiser failed"));
        // The fail point is released at the block's end, before _Main, so what the run meets is an
        // exception left pending by the initialisers.
        _RuntimeRunInitialisers(dorvo::ProgramInitialisers());
    }
    auto const report = RunMain([](RecordingToolkit& toolkit) { toolkit.Quit(); });
    EXPECT_EQ(Count(report, "unhandled NilObjectException in start-up: initialiser failed"), 1u) << report;
    // Even the first platform call is skipped, unlike the step failures above, where dark mode was
    // always enabled.
    EXPECT_FALSE(Toolkit().Logged("toolkit.EnableHiDPI(true)"));
    EXPECT_FALSE(Toolkit().Logged("toolkit.Run()"));
    EXPECT_TRUE(FileTypeRegistry::Entries().empty());
    EXPECT_FALSE(_GetAppObject());
    EXPECT_EQ(_RuntimeExit(), kExitAfterUnhandledException);
    EXPECT_EQ(_RuntimeFrameworkVersion(), 0.0) << "no version is declared";
    EXPECT_FALSE(CallbacksEnterThroughTheExceptionHelper()) << "no hook is installed";
}

TEST_F(Startup, AnExceptionEscapingTheEventLoopIsReportedAndMainReturns) {
    UsePage("<p>page</p>");
    // A throw from the script itself leaves the loop; it is reported under "the event loop", and
    // _Main still returns.
    auto const report = RunMain([](RecordingToolkit&) { throw IOException("the loop failed"); });
    EXPECT_EQ(Count(report, "unhandled IOException in the event loop: the loop failed"), 1u) << report;
    EXPECT_EQ(_RuntimeExit(), kExitAfterUnhandledException);
}

// The whole process entry: whatever happens in _Main, the finalisers run and the status comes back.
TEST(ProcessEntry, RunsTheFinalisersAndGivesTheExitStatusEvenWhenTheReportRaises) {
    struct Case {
        char const* name;
        bool loopFails;
        bool reportFails;
        int status;
    };
    Case const cases[] = {
        {"normal end", false, false, kExitNormal},
        {"the loop raises", true, false, kExitAfterUnhandledException},
        {"the loop raises and so does the report", true, true, kExitAfterUnhandledException},
    };
    // Static char arrays give argv writable strings that outlive the calls; the array ends with a
    // null pointer as a process's argv does.
    static char name[] = "dorvo-display";
    static char* argv[] = {name, nullptr};
    // Set once outside the loop, so every case runs on the recording toolkit.
    testing_support::UseRecordingToolkit();
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        dorvodisplayONE::loaded = true; // no page file is needed to build the window
        bool finalised = false;
        RecordingToolkit::WhenNextRunning([&](RecordingToolkit& toolkit) {
            // Added from inside the run, so finalised turns true only if ProcessEntry runs the
            // finalisers after the loop, on every path including the throwing ones.
            _RuntimeAddFinaliser([&] { finalised = true; });
            if (c.loopFails)
                throw IOException("the loop failed");
            toolkit.Quit();
        });
        // Optional, so the fail point is armed only in the case that needs it and released when
        // the iteration ends.
        std::optional<ScopedFailPoint> reportFails;
        if (c.reportFails)
            reportFails.emplace(fail::UnhandledExceptionReport, IOException("the report failed"));
        ::testing::internal::CaptureStderr();
        int const status = dorvo::ProcessEntry(1, argv, nullptr, nullptr);
        ::testing::internal::GetCapturedStderr();
        // A report that itself raises does not change the status.
        EXPECT_EQ(status, c.status);
        EXPECT_TRUE(finalised);
        // The module values that hold objects give them up when the run ends.
        EXPECT_FALSE(dorvo::MainMenuBar::_implicitInstance);
        EXPECT_FALSE(FileTypeGroup1::pAllFileTypes);
        EXPECT_FALSE(FileTypeGroup1::pDorvoDisplayScreen);
    }
}

// SIGTERM, SIGINT and SIGHUP end the process as File > Quit does: the window closes, the status is normal and
// the run's temporary folder, which holds the page's base, is gone. A run that ends in the
// unhandled-exception report removes it too.
TEST(ProcessEntry, ATerminationRequestEndsTheProcessAsTheQuitItemDoesAndNoEndLeavesATemporaryItem) {
    struct Case {
        char const* name;
        void (*end)(RecordingToolkit&);
        int status;
    };
    Case const cases[] = {
        {"the quit item", [](RecordingToolkit& toolkit) { toolkit.ChooseMenuCommand("FileQuit"); },
         kExitNormal},
        {"a termination request", [](RecordingToolkit& toolkit) { toolkit.RequestTermination(); },
         kExitNormal},
        {"an exception that leaves the event loop",
         [](RecordingToolkit&) { throw IOException("the loop failed"); }, kExitAfterUnhandledException},
    };
    static char name[] = "dorvo-display";
    static char* argv[] = {name, nullptr};
    testing_support::UseRecordingToolkit();
    // TMPDIR is pointed at the scratch folder so that the run's temporary folder can be watched.
    // The previous value is saved and restored after the loop, so later tests see the environment
    // unchanged.
    testing_support::ScratchFolder tmpdir;
    std::optional<std::string> const previousTmpdir =
        std::getenv("TMPDIR") ? std::optional<std::string>(std::getenv("TMPDIR")) : std::nullopt;
    ::setenv("TMPDIR", tmpdir.Path().c_str(), 1);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        dorvodisplayONE::loaded = true; // no page file is needed to build the window
        bool baseMadeWhileRunning = false;
        bool windowClosed = false;
        RecordingToolkit::WhenNextRunning([&](RecordingToolkit& toolkit) {
            // A non-empty folder during the run shows the base was made, so the emptiness check at
            // the end means it was removed, not never made.
            baseMadeWhileRunning = !std::filesystem::is_empty(tmpdir.Path());
            c.end(toolkit);
            // Not reached when the end throws, which is why windowClosed is checked only for
            // normal ends.
            windowClosed = WindowList::All().empty() && toolkit.Windows().empty();
        });
        ::testing::internal::CaptureStderr();
        int const status = dorvo::ProcessEntry(1, argv, nullptr, nullptr);
        auto const report = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status);
        // The report is empty exactly when the end is normal.
        EXPECT_EQ(report.empty(), c.status == kExitNormal) << report;
        EXPECT_TRUE(baseMadeWhileRunning);
        if (c.status == kExitNormal) {
            EXPECT_TRUE(windowClosed) << "a normal end closes the window itself";
        }
        // Every end, the exception path included, leaves the scratch folder empty.
        EXPECT_TRUE(std::filesystem::is_empty(tmpdir.Path()));
    }
    if (previousTmpdir)
        ::setenv("TMPDIR", previousTmpdir->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

TEST_F(Startup, MakingTheDefaultViewAgainMakesNoSecondWindow) {
    UsePage("<p>page</p>");
    StartApplication();
    dorvo::_MakeDefaultView();
    // The second call finds the window already made and adds none, in either the window list or
    // the toolkit.
    dorvo::_MakeDefaultView();
    EXPECT_EQ(WindowList::All().size(), 1u);
    EXPECT_EQ(Toolkit().Windows().size(), 1u);
}

TEST_F(Startup, TheApplicationImplementsNoEventAndAsksWithItsShortNameAndTheProgramFlag) {
    StartApplication();
    auto app = ::App();
    // App's record declares each of these eleven events, yet none has a handler, so
    // IsEventImplemented answers false for all of them.
    for (auto event :
         {"Activated", "AppearanceChanged", "AppleEventReceived", "CancelClosing", "Closing", "Deactivated",
          "DocumentCreated", "DocumentOpened", "MenuBarSelected", "Opening", "UnhandledException"}) {
        SCOPED_TRACE(event);
        EXPECT_FALSE(app->IsEventImplemented(event));
        EXPECT_TRUE(dorvo::App::Record().DeclaresEvent(event));
    }
    // The default event is named even though no handler implements it.
    EXPECT_EQ(dorvo::App::Record().AttributeValue("DefaultEvent"), "Opening");

    // The answer comes from App's own table: an event bound there is implemented, and only that one.
    {
        // The handler is removed at the block's end, so the check after it shows the answer
        // follows the table back to false.
        HandlerBoundForTheTest closing(dorvo::App::Record(), "Closing");
        EXPECT_TRUE(app->IsEventImplemented("Closing"));
        EXPECT_FALSE(app->IsEventImplemented("Opening"));
    }
    EXPECT_FALSE(app->IsEventImplemented("Closing"));
}

TEST_F(Startup, TheApplicationRecordAddsItsConstructorAfterTheTwentyOneInheritedOperations) {
    auto const& record = dorvo::App::Record();
    auto operations = record.Operations();
    // Twenty-one inherited operations plus the constructor App adds at the end.
    ASSERT_EQ(operations.size(), 22u);
    EXPECT_EQ(operations.front().name, "AddTrayItem");
    EXPECT_EQ(operations[20].name, "_x_SetVersionData");
    EXPECT_EQ(operations[21].name, "Constructor");
    EXPECT_EQ(operations[21].definedBy, "App");
    // Every slot before the constructor is defined by DesktopApplication.
    for (std::size_t slot = 0; slot < 21; ++slot)
        EXPECT_EQ(operations[slot].definedBy, "DesktopApplication") << operations[slot].name;
    // App's record lists exactly one interface, with one method.
    ASSERT_EQ(record.Interfaces().size(), 1u);
    EXPECT_EQ(record.Interfaces()[0].name, "_MacOSDistributedNotifications.iNotify");
    ASSERT_EQ(record.Interfaces()[0].methods.size(), 1u);
    EXPECT_EQ(record.Interfaces()[0].methods[0].name, "_MacOSNotificationReceived");
}

} // namespace
