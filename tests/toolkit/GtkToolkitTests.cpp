#include "RecordingClients.h"
#include "XDisplay.h"

#include "runtime/ClassRecord.h"
#include "runtime/Exceptions.h"
#include "toolkit/Toolkit.h"
#include "toolkit/gtk/GtkToolkitChoice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace toolkit_tests {

namespace {

using namespace std::chrono_literals;

constexpr Rgba kPageBlue{.red = 0x33, .green = 0x66, .blue = 0xCC};
constexpr char kBluePage[] = "<html><body style='margin:0; background:#3366CC'>"
                             "<p id='text'>Some text to select</p></body></html>";

MenuModel Entry(std::string name, std::string caption, std::string shortcut = {},
                std::vector<MenuModel> children = {}) {
    MenuModel entry;
    entry.name = std::move(name);
    entry.caption = std::move(caption);
    entry.shortcut = std::move(shortcut);
    entry.children = std::move(children);
    return entry;
}

MenuModel Disabled(MenuModel entry) {
    entry.enabled = false;
    return entry;
}

MenuModel Invisible(MenuModel entry) {
    entry.visible = false;
    return entry;
}

// One toolkit per test, initialised, with a recording client; the tests run its events themselves.
class GtkToolkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_toolkit = gtk::MakeGtkToolkit();
        m_toolkit->EnableDarkMode(true);
        m_toolkit->PrepareWebEngine();
        m_toolkit->Initialise(m_client);
    }

    // Handles events until `done` holds, looking every 100 ms, for at most `limit`.
    bool RunUntil(std::function<bool()> const& done, std::chrono::milliseconds limit = 20s) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            RunFor(100ms);
            if (done())
                return true;
        }
        return false;
    }

    void RunFor(std::chrono::milliseconds time) {
        auto until = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < until) {
            m_toolkit->ProcessEvents(false);
            std::this_thread::sleep_for(2ms);
        }
    }

    std::string Title() const {
        return std::string("toolkit ") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    // A window of `size` that `webView` fills, showing the blue page.
    std::unique_ptr<WindowPeer> ShowBluePage(WebViewPeer& webView, Size size = {400, 300}) {
        return ShowWindow(size, [&](WindowPeer& peer) {
            webView.SetFrame({0, 0, size.width, size.height});
            peer.AddControl(webView);
            webView.LoadHTML(std::make_shared<std::string const>(kBluePage), "");
        });
    }

    // A window of `size`, titled after the test, readied by `prepare` and shown; waits until the window
    // manager shows it.
    std::unique_ptr<WindowPeer> ShowWindow(Size size, std::function<void(WindowPeer&)> const& prepare = {}) {
        auto window = m_toolkit->CreateWindow(m_window);
        window->SetTitle(Title());
        window->SetContentSize(size);
        window->SetResizable(true);
        window->SetHasCloseButton(true);
        if (prepare)
            prepare(*window);
        window->Show();
        EXPECT_TRUE(RunUntil([&] { return FindWindow(Title()).has_value() && m_window.activated > 0; }))
            << "the window did not appear";
        return window;
    }

    // The colour at a point of the window's content, as RRGGBB.
    std::optional<std::string> PixelInWindow(int x, int y) {
        auto id = FindWindow(Title());
        auto geometry = id ? WindowGeometry(*id) : std::nullopt;
        if (!geometry)
            return std::nullopt;
        return ScreenPixel(geometry->x + x, geometry->y + y);
    }

    // Waits until the colour at the point is `expected`; on failure says what was seen instead.
    ::testing::AssertionResult ShowsColour(int x, int y, std::string const& expected) {
        std::optional<std::string> seen;
        if (RunUntil([&] { return (seen = PixelInWindow(x, y)) == expected; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "at " << x << "," << y << " the window shows "
                                             << seen.value_or("nothing") << ", not " << expected;
    }

    std::unique_ptr<Toolkit> m_toolkit;
    RecordingToolkitClient m_client;
    RecordingWindowClient m_window;
    RecordingControlClient m_control;
    RecordingWebViewClient m_web;
};

// A control peer of no toolkit, for what a window must refuse.
class ForeignControl final : public ControlPeer {
public:
    void SetFrame(Rect) override {}
    void SetVisible(bool) override {}
    void SetEnabled(bool) override {}
    void SetTooltip(std::string_view) override {}
    void SetFocusable(bool) override {}
    void GrabFocus() override {}
    bool HasFocus() const override { return false; }
    bool RunEditingCommand(EditingCommand) override { return false; }
};

TEST_F(GtkToolkitTest, FactoriesGivePeersAndAWindowRefusesAForeignControl) {
    auto window = m_toolkit->CreateWindow(m_window);
    auto webView = m_toolkit->CreateWebView(m_control, m_web);
    auto textView = m_toolkit->CreateTextView(m_control);
    ASSERT_TRUE(window && webView && textView);
    window->AddControl(*webView);
    window->AddControl(*textView);
    ForeignControl foreign;
    EXPECT_THROW(window->AddControl(foreign), framework::InvalidArgumentException);
}

TEST_F(GtkToolkitTest, ClosingTheLastWindowDoesNotEndTheLoop) {
    int pumpsAfterClose = 0;
    std::unique_ptr<WindowPeer> window;
    m_client.onReady = [&] {
        window = m_toolkit->CreateWindow(m_window);
        window->SetTitle(Title());
        window->Show();
        window.reset();
        // Still running afterwards: the loop ends on Quit only.
        while (pumpsAfterClose < 20 && m_toolkit->IsRunning()) {
            m_toolkit->ProcessEvents(false);
            ++pumpsAfterClose;
        }
        m_toolkit->Quit();
    };
    m_toolkit->Run();
    EXPECT_EQ(pumpsAfterClose, 20);
}

TEST_F(GtkToolkitTest, WebViewShowsThePage) {
    auto webView = m_toolkit->CreateWebView(m_control, m_web);
    auto window = ShowWindow({400, 300}, [&](WindowPeer& peer) {
        peer.SetBackgroundColor(Rgba{.red = 255, .green = 255, .blue = 255});
        webView->SetFrame({0, 0, 400, 300});
        peer.AddControl(*webView);
        webView->LoadHTML(std::make_shared<std::string const>(kBluePage), "/tmp/base.html");
    });
    EXPECT_TRUE(ShowsColour(200, 250, "3366CC"));
}

// The page is bytes with their length: the markup after a NUL byte still takes effect. The view is handed
// the only hold on the bytes, so it must keep them for as long as it may show the page again, and let go
// when it goes.
TEST_F(GtkToolkitTest, WebViewShowsTheMarkupAfterANulByte) {
    using namespace std::string_literals;
    auto const page = "<html><body style='margin:0; background:#CC3333'>before\0after"
                      "<script>document.body.style.background = '#3366CC'</script></body></html>"s;
    ASSERT_NE(page.find('\0'), std::string::npos);
    auto webView = m_toolkit->CreateWebView(m_control, m_web);
    std::weak_ptr<std::string const> held;
    auto window = ShowWindow({400, 300}, [&](WindowPeer& peer) {
        webView->SetFrame({0, 0, 400, 300});
        peer.AddControl(*webView);
        auto bytes = std::make_shared<std::string const>(page);
        held = bytes;
        webView->LoadHTML(std::move(bytes), "");
    });
    EXPECT_TRUE(ShowsColour(200, 250, "3366CC"));
    RunFor(200ms);
    EXPECT_FALSE(held.expired()) << "the view let go of the page it may have to show again";
    webView.reset();
    window.reset();
    EXPECT_TRUE(RunUntil([&] { return held.expired(); })) << "the bytes outlived the view";
}

// A page of 4 MiB or more takes the other path to the engine (streamed from the kept bytes at the page's own
// address): its content must show all the same, down to a script at its end.
TEST_F(GtkToolkitTest, WebViewShowsALargePageToItsEnd) {
    std::string page = "<html><body style='margin:0; background:#CC3333'><!--";
    page.append(std::size_t{5} << 20, 'x');
    page += "--><script>document.body.style.background = '#3366CC'</script></body></html>";
    auto webView = m_toolkit->CreateWebView(m_control, m_web);
    auto window = ShowWindow({400, 300}, [&](WindowPeer& peer) {
        webView->SetFrame({0, 0, 400, 300});
        peer.AddControl(*webView);
        webView->LoadHTML(std::make_shared<std::string const>(std::move(page)), "/tmp/large-base.html");
    });
    EXPECT_TRUE(ShowsColour(200, 250, "3366CC"));
}

// A page's own reload shows the page's text again, not its base file (an empty file here), and a reference
// relative to the base finds nothing: the page takes its colour only when the script beside it did not load.
TEST_F(GtkToolkitTest, WebViewReloadShowsThePageAgain) {
    char folderTemplate[] = "/tmp/toolkit-base-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    struct RemovedAtEnd {
        std::filesystem::path folder;
        ~RemovedAtEnd() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } const folder{folderTemplate};
    auto const base = folder.folder / "base.html";
    std::ofstream(base).flush();
    std::ofstream(folder.folder / "planted.js") << "window.planted = true;";
    auto const page = std::make_shared<std::string const>(
        "<html><body style='margin:0; background:#CC3333'><script src='planted.js'></script><script>"
        "if (location.hash !== '#again') { location.hash = 'again'; location.reload(); }"
        "else if (!window.planted) document.body.style.background = '#3366CC';"
        "</script></body></html>");
    auto webView = m_toolkit->CreateWebView(m_control, m_web);
    auto window = ShowWindow({400, 300}, [&](WindowPeer& peer) {
        webView->SetFrame({0, 0, 400, 300});
        peer.AddControl(*webView);
        webView->LoadHTML(page, base.string());
    });
    EXPECT_TRUE(ShowsColour(200, 250, "3366CC"));
}

TEST_F(GtkToolkitTest, ControlsShowOnlyWhereTheirFramesMeetTheContentArea) {
    auto above = m_toolkit->CreateTextView(m_control);
    auto inside = m_toolkit->CreateTextView(m_control);
    auto window = ShowWindow({300, 200}, [&](WindowPeer& peer) {
        peer.SetBackgroundColor(Rgba{.red = 0, .green = 255, .blue = 0});
        for (auto* view : {above.get(), inside.get()}) {
            view->SetBackgroundColor(Rgba{.red = 255, .green = 0, .blue = 0});
            view->SetText("");
            peer.AddControl(*view);
        }
        // Wholly above the content area, as a control at top −112 is; the other one straddles its right edge.
        above->SetFrame({0, -112, 100, 100});
        inside->SetFrame({250, 100, 100, 100});
    });
    EXPECT_TRUE(ShowsColour(280, 150, "FF0000")) << "the control inside the area must show";
    EXPECT_TRUE(ShowsColour(50, 0, "00FF00"));
    EXPECT_TRUE(ShowsColour(50, 5, "00FF00"));
    EXPECT_TRUE(ShowsColour(200, 150, "00FF00"));
}

// Each control's colours are its own, and a window's background is its own: the rules of one reach no other.
TEST_F(GtkToolkitTest, EachControlAndWindowKeepsItsOwnColours) {
    auto left = m_toolkit->CreateTextView(m_control);
    auto right = m_toolkit->CreateTextView(m_control);
    auto window = ShowWindow({300, 200}, [&](WindowPeer& peer) {
        peer.SetBackgroundColor(Rgba{.red = 0, .green = 255, .blue = 0});
        left->SetBackgroundColor(Rgba{.red = 255, .green = 0, .blue = 0});
        right->SetBackgroundColor(Rgba{.red = 0, .green = 0, .blue = 255});
        for (auto* view : {left.get(), right.get()}) {
            view->SetText("");
            peer.AddControl(*view);
        }
        left->SetFrame({0, 0, 100, 100});
        right->SetFrame({150, 0, 100, 100});
    });
    EXPECT_TRUE(ShowsColour(50, 50, "FF0000"));
    EXPECT_TRUE(ShowsColour(200, 50, "0000FF"));
    EXPECT_TRUE(ShowsColour(125, 150, "00FF00"));
}

TEST_F(GtkToolkitTest, AcceleratorsReachMenuCommandsBeforeTheWebView) {
    auto bar = Entry("MainMenuBar", "", "",
                     {Entry("EditMenu", "&Edit", "",
                            {
                                Entry("EditUndo", "&Undo", "Cmd+Z"),
                                Entry("EditSeparator1", "-"),
                                Entry("EditCopy", "&Copy", "Cmd+C"),
                                Invisible(Entry("EditHidden", "&Hidden", "Cmd+H")),
                                Disabled(Entry("EditDisabled", "&Disabled", "Cmd+D")),
                                Entry("EditSelectAll", "Select &All", "Cmd+A"),
                            })});
    m_toolkit->SetApplicationMenuBar(&bar);

    auto webView = m_toolkit->CreateWebView(m_control, m_web);
    auto window = ShowBluePage(*webView);
    ASSERT_TRUE(ShowsColour(200, 250, "3366CC"));
    webView->GrabFocus();
    ASSERT_TRUE(RunUntil([&] { return webView->HasFocus() && m_control.focusReceived > 0; }));

    for (auto [keys, command] : {std::pair{"ctrl+a", "EditSelectAll"}, std::pair{"ctrl+c", "EditCopy"}}) {
        m_client.commands.clear();
        SendKeys(keys);
        EXPECT_TRUE(RunUntil([&] { return !m_client.commands.empty(); }, 5s))
            << keys << " reached no command";
        EXPECT_EQ(m_client.commands, std::vector<std::string>{command}) << keys;
    }
    // Invisible and disabled items take no keys.
    m_client.commands.clear();
    SendKeys("ctrl+h ctrl+d");
    RunFor(500ms);
    EXPECT_TRUE(m_client.commands.empty());
    EXPECT_TRUE(webView->HasFocus());
}

TEST_F(GtkToolkitTest, FullScreenFillsTheScreenAndTheOwnMenuBarComesAndGoes) {
    auto bar =
        Entry("MainMenuBar", "", "", {Entry("FileMenu", "&File", "", {Entry("FileQuit", "&Quit", "Cmd+Q")})});
    m_toolkit->SetApplicationMenuBar(&bar);

    auto window = ShowWindow({400, 300}, [&](WindowPeer& peer) {
        peer.SetMenuBar(&bar);
        peer.SetFullScreen(true);
    });
    ASSERT_TRUE(RunUntil([&] { return !m_window.resized.empty() && m_window.resized.back().width == 1280; }));
    auto withMenuBar = m_window.resized.back();
    EXPECT_LT(withMenuBar.height, 800) << "the window's own menu bar takes room above the content";
    EXPECT_EQ(m_window.resizing.size(), m_window.resized.size());

    window->SetMenuBar(nullptr);
    ASSERT_TRUE(RunUntil([&] { return m_window.resized.back() == Size{1280, 800}; }));
    EXPECT_EQ(window->ContentSize(), (Size{1280, 800}));
    auto geometry = WindowGeometry(*FindWindow(Title()));
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, 1280);
    EXPECT_EQ(geometry->height, 800);

    m_client.commands.clear();
    SendKeys("ctrl+q");
    EXPECT_TRUE(RunUntil([&] { return !m_client.commands.empty(); }, 5s));
    EXPECT_EQ(m_client.commands, std::vector<std::string>{"FileQuit"})
        << "the application's shortcuts stay with the window's own menu bar gone";
}

// The window's own menu bar chooses its commands through the window's actions, with no application object
// behind them: an item opened from the keyboard reaches the command, and the focus goes back to where it
// was.
TEST_F(GtkToolkitTest, TheWindowsOwnMenuBarReachesItsCommands) {
    auto bar = Entry("MainMenuBar", "", "",
                     {Entry("FileMenu", "&File", "", {Entry("FileQuit", "&Quit", "Cmd+Q")}),
                      Entry("EditMenu", "&Edit", "", {Entry("EditCopy", "&Copy", "Cmd+C")})});
    auto textView = m_toolkit->CreateTextView(m_control);
    auto window = ShowWindow({400, 300}, [&](WindowPeer& peer) {
        peer.SetMenuBar(&bar);
        textView->SetFrame({0, 0, 400, 300});
        peer.AddControl(*textView);
    });
    textView->GrabFocus();
    ASSERT_TRUE(RunUntil([&] { return textView->HasFocus(); }));
    for (auto [keys, command] : {std::pair{"alt+e", "EditCopy"}, std::pair{"alt+f", "FileQuit"}}) {
        m_client.commands.clear();
        SendKeys(keys);
        RunFor(500ms);
        SendKeys("Return");
        EXPECT_TRUE(RunUntil([&] { return !m_client.commands.empty(); }, 5s))
            << keys << " reached no command";
        EXPECT_EQ(m_client.commands, std::vector<std::string>{command}) << keys;
        EXPECT_TRUE(RunUntil([&] { return textView->HasFocus(); }, 5s)) << "the focus stayed in the menu";
    }
}

TEST_F(GtkToolkitTest, SecondaryClickAsksForAContextMenu) {
    auto webView = m_toolkit->CreateWebView(m_control, m_web);
    auto window = ShowBluePage(*webView);
    ASSERT_TRUE(ShowsColour(200, 250, "3366CC"));
    auto geometry = WindowGeometry(*FindWindow(Title()));
    ASSERT_TRUE(geometry);
    RunCommand("xdotool mousemove " + std::to_string(geometry->x + 120) + " " +
               std::to_string(geometry->y + 80) + " click 3");
    ASSERT_TRUE(RunUntil([&] { return !m_window.contextMenus.empty(); }, 5s));
    EXPECT_NEAR(m_window.contextMenus.front().x, 120, 1);
    EXPECT_NEAR(m_window.contextMenus.front().y, 80, 1);
}

enum class UserAction { Minimize, Close };

void PrintTo(UserAction action, std::ostream* out) {
    *out << (action == UserAction::Minimize ? "minimize" : "close");
}

class PeerDestroyedInItsCallback : public GtkToolkitTest, public ::testing::WithParamInterface<UserAction> {};

TEST_P(PeerDestroyedInItsCallback, DoesNotCrash) {
    auto webView = m_toolkit->CreateWebView(m_control, m_web);
    auto window = ShowBluePage(*webView, {300, 200});
    // As the framework closes a window: its controls' native sides first, then its own.
    auto destroy = [&] {
        webView.reset();
        window.reset();
    };
    m_window.onMinimized = destroy;
    m_window.onCloseRequested = destroy;
    auto id = FindWindow(Title());
    ASSERT_TRUE(id);
    if (GetParam() == UserAction::Minimize)
        RunCommand("xdotool windowminimize " + *id);
    else
        SendKeys("alt+F4");
    ASSERT_TRUE(RunUntil([&] { return window == nullptr; }, 10s)) << "the window reported nothing";
    EXPECT_TRUE(RunUntil([&] { return !FindWindow(Title()); }, 5s)) << "the native window is still there";
    RunFor(500ms);
    EXPECT_EQ(m_window.minimized + m_window.closeRequests, 1);
}

INSTANTIATE_TEST_SUITE_P(ByTheUser, PeerDestroyedInItsCallback,
                         ::testing::Values(UserAction::Minimize, UserAction::Close), [](auto const& info) {
                             return info.param == UserAction::Minimize ? "Minimize" : "Close";
                         });

} // namespace

} // namespace toolkit_tests
