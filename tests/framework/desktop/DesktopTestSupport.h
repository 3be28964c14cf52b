#pragma once

#include "RunFixture.h"
#include "desktop/DesktopApplication.h"
#include "desktop/DesktopHTMLViewer.h"
#include "desktop/DesktopTextArea.h"
#include "desktop/DesktopWindow.h"
#include "desktop/WindowList.h"
#include "io/FolderItem.h"
#include "runtime/Cast.h"
#include "runtime/Delegate.h"
#include "runtime/LazyClassRecord.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace desktop_tests {

using namespace framework;
using framework::toolkit::EditingCommand;
using framework::toolkit::Rect;
using framework::toolkit::Rgba;
using framework::toolkit::Size;
using testing_support::RecordingToolkit;
using testing_support::RecordingWebView;

// Writes "event <text>" into the run's one log, so that events and native calls read in one order.
inline void LogEvent(std::string const& text) {
    RecordingToolkit::Current().Write("event " + text);
}

// A hook a test sets for one event: it runs when the handler is called, and its answer is the handler's.
template <class Owner>
using Hook = std::function<Value(Owner&, std::span<Value const>)>;

// Binds `Events[I]` of the class to a handler that logs "<event>" and runs the owner's hook for it.
template <class Owner, auto const& Events, std::size_t I>
Value HookedHandler(Object* self, std::span<Value const> args) {
    auto& owner = dynamic_cast<Owner&>(*self);
    std::string const event(Events[I]);
    LogEvent(event);
    auto hook = owner.hooks.find(event);
    return hook == owner.hooks.end() ? Value() : hook->second(owner, args);
}

template <class Owner, auto const& Events>
void BindHookedHandlers(ClassRecord& record) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (record.BindHandler(Events[I], HookedHandler<Owner, Events, I>), ...);
    }
    (std::make_index_sequence<std::size(Events)>{});
}

// Every window event but Maximized and Deactivated, which stay unbound.
inline constexpr std::array<std::string_view, 12> kTestWindowEvents = {
    "Activated",      "CancelClosing", "Closing",   "ConstructContextualMenu",
    "CreateControls", "Layout",        "Minimized", "Moved",
    "Opening",        "Resized",       "Resizing",  "Restored",
};

// A window class of the tests' own, with a record that binds the handlers above.
class TestWindow final : public DesktopWindow {
public:
    TestWindow() = default;

    std::map<std::string, Hook<TestWindow>, std::less<>> hooks;

    // A control event handler for delegates: logs "<event> of <control's name>".
    void ControlOpening(Ref<DesktopControl> control) { LogEvent("Opening of " + control->Name()); }
    void ControlClosing(Ref<DesktopControl> control) { LogEvent("Closing of " + control->Name()); }

    static ClassRecord& Record() {
        static LazyClassRecord record;
        return record.Get(&DesktopWindow::Record, [](ClassRecord& self) {
            self.SetName("TestWindow.TestWindow").SetFactory(&NewObject<TestWindow>);
            BindHookedHandlers<TestWindow, kTestWindowEvents>(self);
        });
    }
};

inline constexpr std::array<std::string_view, 6> kTestAppEvents = {
    "AppearanceChanged", "CancelClosing", "Closing", "DocumentCreated", "DocumentOpened", "Opening",
};

class TestApp final : public DesktopApplication {
public:
    TestApp() = default;

    std::map<std::string, Hook<TestApp>, std::less<>> hooks;

    static ClassRecord& Record() {
        static LazyClassRecord record;
        return record.Get(&DesktopApplication::Record, [](ClassRecord& self) {
            self.SetName("TestApp").SetFactory(&NewObject<TestApp>);
            BindHookedHandlers<TestApp, kTestAppEvents>(self);
        });
    }
};

// One framework run per test, its toolkit initialised as the framework initialises it (native sides can be
// made, menu commands and appearance changes reported), with helpers to make windows, controls and the
// application. The log starts empty.
class DesktopRun : public testing_support::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        _RunFrameworkInitialization(nullptr);
        Toolkit().ClearLog();
    }

    static Ref<TestWindow> NewWindow() { return ClassCast<TestWindow>(TestWindow::Record().New()); }

    static Ref<TestWindow> OpenWindow() {
        auto window = NewWindow();
        window->Constructor();
        return window;
    }

    template <class Control>
    static Ref<Control> NewControl(std::string_view name) {
        auto control = ClassCast<Control>(Control::Record().New());
        control->Constructor();
        control->SetName(name);
        return control;
    }

    static Ref<TestApp> RegisterApp() {
        auto app = ClassCast<TestApp>(TestApp::Record().New());
        _RuntimeRegisterAppObject(app);
        return app;
    }

    // The entries of the log that start with "event ", without that prefix.
    std::vector<std::string> Events() {
        std::vector<std::string> events;
        for (auto const& entry : Toolkit().EntriesStartingWith("event "))
            events.push_back(entry.substr(6));
        return events;
    }

    // The position of `entry` in the log; fails the test when it is not there.
    std::size_t At(std::string_view entry) {
        auto found = Toolkit().Find(entry);
        EXPECT_TRUE(found) << "not in the log: " << entry;
        return found.value_or(Toolkit().Log().size());
    }
};

} // namespace desktop_tests
