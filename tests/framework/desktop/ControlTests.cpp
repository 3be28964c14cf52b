/*
 * Checks the desktop controls against the recording toolkit. Each test builds a control through
 * its class record (NewControl also runs Constructor and sets the name), drives it, and reads what
 * reached the native side from Toolkit()'s recorded web views, text views and log. A
 * ScopedFailPoint makes one native step throw for as long as it lives, so tests can check that the
 * throw reaches the caller and that the control's settings or the native record stay as they were.
 * ColorLayout alone runs without the DesktopRun fixture.
 */
#include "DesktopTestSupport.h"
#include "desktop/Color.h"
#include "desktop/FailPoints.h"

#include <gtest/gtest.h>

namespace desktop_tests {
namespace {

using ControlTest = DesktopRun;

// Each case loads into the same viewer, so each check reads only the newest load.
TEST_F(ControlTest, LoadPageHandsTheSourceAndTheBaseFilesPath) {
    struct Case {
        char const* what;
        Ref<FolderItem> baseFile;
        std::string basePath;
    };
    Case const cases[] = {
        {"a plain path", make<FolderItem>("/tmp/page.html"), "/tmp/page.html"},
        {"spaces and non-ASCII letters", make<FolderItem>("/tmp/Dorvo Display.app/ü#1?.html"),
         "/tmp/Dorvo Display.app/ü#1?.html"},
        {"no base file", nullptr, ""},
    };
    auto viewer = NewControl<DesktopHTMLViewer>("Viewer");
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        viewer->LoadPage("<p>page</p>", c.baseFile);
        // at(0) is the one web view this viewer made; back() is the load from this iteration's
        // LoadPage.
        auto const& load = Toolkit().WebViews().at(0)->loads.back();
        // ASSERT rather than EXPECT, so that an empty html is not dereferenced below.
        ASSERT_TRUE(load.html);
        EXPECT_EQ(*load.html, "<p>page</p>");
        EXPECT_EQ(load.basePath, c.basePath);
    }
}

TEST_F(ControlTest, LoadPageNeedsTheNativeSideAndCanFail) {
    // Made by the record but never constructed, so it has no native side, and LoadPage throws
    // NilObjectException instead of loading.
    auto unmade = ClassCast<DesktopHTMLViewer>(DesktopHTMLViewer::Record().New());
    EXPECT_THROW(unmade->LoadPage("<p>", nullptr), NilObjectException);

    auto viewer = NewControl<DesktopHTMLViewer>("Viewer");
    {
        // Only inside this block does the native load throw; the check after the block shows the
        // failed load left no record.
        ScopedFailPoint failing(fail::LoadPage, IOException("no page"));
        EXPECT_THROW(viewer->LoadPage("<p>", nullptr), IOException);
    }
    EXPECT_TRUE(Toolkit().WebViews().at(0)->loads.empty());

    // Closing the window that holds the viewer leaves the viewer without a native side again, as
    // an unconstructed one.
    auto window = OpenWindow();
    window->AddControl(viewer);
    window->Close();
    EXPECT_THROW(viewer->LoadPage("<p>", nullptr), NilObjectException) << "its window closed";
}

TEST_F(ControlTest, TheViewersEditActionsDoNothingAndLeaveTheCommand) {
    auto viewer = NewControl<DesktopHTMLViewer>("Viewer");
    // Each edit action must answer false, and between them they must send no editing command to
    // the web view.
    for (auto action : {&DesktopHTMLViewer::_EditClear_Action, &DesktopHTMLViewer::_EditCopy_Action,
                        &DesktopHTMLViewer::_EditCut_Action, &DesktopHTMLViewer::_EditPaste_Action,
                        &DesktopHTMLViewer::_EditSelectAll_Action})
        EXPECT_FALSE((viewer.get()->*action)());
    EXPECT_TRUE(Toolkit().WebViews().at(0)->editingCommands.empty());
}

TEST_F(ControlTest, ATextAreaKeepsEverySettingAndHandsTheNativeOnesOverWhenMadeAndOnChange) {
    // All settings are made before Constructor, so the native text view must be created with every
    // one of them already applied.
    auto area = ClassCast<DesktopTextArea>(DesktopTextArea::Record().New());
    area->SetText("<p>Hello</p>");
    area->SetBackgroundColor(make<ColorGroup>(Color(0xFFFFFF)));
    // 0x80102030 splits into transparency 0x80 and red, green, blue 0x10, 0x20, 0x30; the native
    // alpha is 255 - 0x80 = 0x7F.
    area->SetTextColor(make<ColorGroup>(Color(0x80102030)));
    area->SetFontName("System");
    area->SetBold(true);
    area->SetHasVerticalScrollbar(true);
    area->SetMultiLine(true);
    area->SetLineHeight(3.5);
    area->SetFormat("###");
    area->Constructor();

    auto& native = *Toolkit().TextViews().at(0);
    EXPECT_EQ(native.text, "<p>Hello</p>");
    EXPECT_EQ(native.backgroundColor, (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(native.textColor, (Rgba{0x10, 0x20, 0x30, 255 - 0x80}))
        << "transparency is the complement of alpha";
    EXPECT_EQ(native.fontName, "System");
    EXPECT_TRUE(native.bold);
    EXPECT_TRUE(native.verticalScrollbar);
    // SetMultiLine(true) shows natively as wrapping.
    EXPECT_TRUE(native.wrapping);
    EXPECT_EQ(area->LineHeight(), 3.5) << "kept although the native view has no counterpart";
    EXPECT_EQ(area->Format(), "###");

    struct Change {
        char const* setting;
        std::function<void()> set;
        std::function<bool()> shown;
    };
    // After construction each setter must reach the native view at once; the Italic and
    // HasHorizontalScrollbar checks also confirm that the earlier Bold and vertical-scrollbar
    // settings survived.
    Change const changes[] = {
        {"Text", [&] { area->SetText("other"); }, [&] { return native.text == "other"; }},
        {"ReadOnly", [&] { area->SetReadOnly(true); }, [&] { return native.readOnly; }},
        {"HasBorder", [&] { area->SetHasBorder(false); }, [&] { return !native.border; }},
        {"LineSpacing", [&] { area->SetLineSpacing(2.0); }, [&] { return native.lineSpacing == 2.0; }},
        {"Italic", [&] { area->SetItalic(true); }, [&] { return native.italic && native.bold; }},
        {"FontSize", [&] { area->SetFontSize(14.0f); }, [&] { return native.fontSize == 14.0; }},
        {"TextAlignment", [&] { area->SetTextAlignment(TextAlignments::Center); },
         [&] { return native.alignment == toolkit::TextAlignment::Center; }},
        {"HasHorizontalScrollbar", [&] { area->SetHasHorizontalScrollbar(true); },
         [&] { return native.horizontalScrollbar && native.verticalScrollbar; }},
        {"AllowSpellChecking", [&] { area->SetAllowSpellChecking(true); },
         [&] { return native.spellChecking; }},
        {"Visible", [&] { area->SetVisible(false); }, [&] { return !native.visible; }},
        {"Tooltip", [&] { area->SetTooltip("tip"); }, [&] { return native.tooltip == "tip"; }},
    };
    for (auto const& change : changes) {
        SCOPED_TRACE(change.setting);
        change.set();
        EXPECT_TRUE(change.shown());
    }

    // A failing native colour call throws to the caller and leaves TextColor at the earlier
    // 0x80102030.
    ScopedFailPoint failing(fail::TextAreaSetColor, IOException("no colour"));
    EXPECT_THROW(area->SetTextColor(make<ColorGroup>(Color(0))), IOException);
    EXPECT_EQ(area->TextColor()->Value(), Color(0x80102030));
}

TEST_F(ControlTest, EventsAreBoundByNumberAndRaisedWithTheControlFirst) {
    auto area = NewControl<DesktopTextArea>("Area");
    std::vector<std::string> calls;
    // Builds a handler that records its label, the name of the control passed as args[0] and the
    // argument count, then answers true.
    auto const record = [&](std::string what) {
        return [&calls, what](Object*, std::span<Value const> args) -> Value {
            calls.push_back(what + " " + ClassCast<DesktopControl>(std::get<Ref<Object>>(args[0]))->Name() +
                            " " + std::to_string(args.size()));
            return true;
        };
    };
    // A routine cannot capture, so the tests' delegates go through one that reads the test's recorder.
    static std::function<Value(Object*, std::span<Value const>)> current;
    Routine const trampoline = [](Object* self, std::span<Value const> args) { return current(self, args); };

    current = record("first");
    // Number 2 is the slot that raising ControlEvent::Opening reaches; the handler gets the
    // control first, then the extras, so the one extra gives "first Area 2".
    area->_AddEventHandler(2, Delegate::ForRoutine(trampoline, "( DesktopTextArea )"));
    Value const extra[] = {std::int64_t{7}};
    EXPECT_EQ(area->_RaiseEvent(ControlEvent::Opening, extra), Value(true));
    current = record("second");
    // Binding the same number again replaces the first handler: only "second" is recorded next,
    // with the control as its one argument.
    area->_AddEventHandler(2, Delegate::ForRoutine(trampoline, "( DesktopTextArea )"));
    area->_RaiseEvent(ControlEvent::Opening);
    // Binding nullptr unbinds, and raising then answers an empty Value.
    area->_AddEventHandler(2, nullptr);
    EXPECT_EQ(area->_RaiseEvent(ControlEvent::Opening), Value()) << "unbound: nothing is called";
    EXPECT_EQ(calls, (std::vector<std::string>{"first Area 2", "second Area 1"}));

    // Numbers outside the event range, above or below, are refused with InvalidArgumentException.
    EXPECT_THROW(area->_AddEventHandler(20, nullptr), InvalidArgumentException);
    EXPECT_THROW(area->_AddEventHandler(-1, nullptr), InvalidArgumentException);
    // Reset, since the static still holds a lambda that refers to this test's local calls vector.
    current = nullptr;
}

TEST_F(ControlTest, FocusFromTheNativeViewRaisesFocusReceivedAndFocusLostThroughTheDispatch) {
    auto window = OpenWindow();
    auto viewer = NewControl<DesktopHTMLViewer>("HTMLViewer1");
    window->AddControl(viewer);
    viewer->_AddEventHandler(static_cast<std::int64_t>(ControlEvent::FocusReceived),
                             Delegate::ForRoutine(
                                 [](Object*, std::span<Value const>) -> Value {
                                     LogEvent("FocusReceived");
                                     return {};
                                 },
                                 "( DesktopHTMLViewer )"));
    // The throwing handler shows that an exception from an event raised by the native side is
    // reported on stderr, with event and control name, and not thrown out of RaiseFocusLost.
    viewer->_AddEventHandler(
        static_cast<std::int64_t>(ControlEvent::FocusLost),
        Delegate::ForRoutine([](Object*, std::span<Value const>) -> Value { throw IOException("lost"); },
                             "( DesktopHTMLViewer )"));
    auto& native = *Toolkit().WebViews().at(0);
    // Cleared so that Events() holds only what the focus change logs.
    Toolkit().ClearLog();
    native.RaiseFocusReceived();
    EXPECT_EQ(Events(), std::vector<std::string>{"FocusReceived"});
    // Focus received natively also makes the viewer the window's focused control.
    EXPECT_EQ(window->_FocusedControl(), viewer);

    ::testing::internal::CaptureStderr();
    native.RaiseFocusLost();
    auto const report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("unhandled IOException in the FocusLost event of HTMLViewer1: lost"),
              std::string::npos)
        << report;
}

TEST_F(ControlTest, AControlIsMadeOnceAndItsConstructorCanFail) {
    auto viewer = ClassCast<DesktopHTMLViewer>(DesktopHTMLViewer::Record().New());
    {
        ScopedFailPoint failing(fail::ControlConstructor, IOException("no control"));
        // A failing Constructor must create no web view, as the check after the block shows.
        EXPECT_THROW(viewer->Constructor(), IOException);
    }
    EXPECT_TRUE(Toolkit().WebViews().empty());
    // The second call must not create another native view; the log shows a single CreateWebView.
    viewer->Constructor();
    viewer->Constructor();
    EXPECT_EQ(Toolkit().EntriesStartingWith("toolkit.CreateWebView").size(), 1u);
}

// A colour value: transparency in bits 24-31, red 16-23, green 8-15, blue 0-7; wider values keep 32 bits.
TEST(ColorLayout, TakesTheChannelsFromTheirBits) {
    // Each case gives a raw value, the channels expected from it and the native Rgba, whose alpha
    // is 255 minus transparency.
    struct Case {
        std::uint64_t value;
        std::uint8_t transparency, red, green, blue;
        Rgba rgba;
    };
    Case const cases[] = {
        {0xFFFFFF, 0, 255, 255, 255, {255, 255, 255, 255}},
        {0, 0, 0, 0, 0, {0, 0, 0, 255}},
        {0x80123456, 0x80, 0x12, 0x34, 0x56, {0x12, 0x34, 0x56, 0x7F}},
        {0xFF000000, 0xFF, 0, 0, 0, {0, 0, 0, 0}},
        {0x1'00AB'CDEF, 0, 0xAB, 0xCD, 0xEF, {0xAB, 0xCD, 0xEF, 255}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.value);
        Color const color(c.value);
        EXPECT_EQ(color.Transparency(), c.transparency);
        EXPECT_EQ(color.Red(), c.red);
        EXPECT_EQ(color.Green(), c.green);
        EXPECT_EQ(color.Blue(), c.blue);
        EXPECT_EQ(color.ToRgba(), c.rgba);
    }
}

TEST_F(ControlTest, AColorGroupMadeFromOneColourHoldsIt) {
    auto group = ClassCast<ColorGroup>(ColorGroup::Record().New());
    // Constructing with one colour sets the group's Value.
    group->Constructor(Color(0x336699));
    EXPECT_EQ(group->Value(), Color(0x336699));
    ScopedFailPoint failing(fail::ColorGroupConstructor, IOException("no group"));
    // A failing Constructor leaves the earlier value in place.
    EXPECT_THROW(group->Constructor(Color(0)), IOException);
    EXPECT_EQ(group->Value(), Color(0x336699));
}

} // namespace
} // namespace desktop_tests
