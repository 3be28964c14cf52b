#include "toolkit/gtk/GtkWebViewPeer.h"

#include <memory>
#include <string>

namespace framework::toolkit::gtk {

namespace {

// The GBytes WebKit reads the page from holds one reference to the shared text, released when WebKit lets
// go of the bytes.
void on_page_bytes_released(gpointer holder) noexcept {
    std::unique_ptr<PageBytes>(static_cast<PageBytes*>(holder)).reset();
}

using BytesPtr = std::unique_ptr<GBytes, decltype(&g_bytes_unref)>;

BytesPtr BytesOver(PageBytes page) {
    auto holder = std::make_unique<PageBytes>(std::move(page));
    auto const& text = **holder;
    BytesPtr bytes(g_bytes_new_with_free_func(text.data(), text.size(), on_page_bytes_released, holder.get()),
                   g_bytes_unref);
    holder.release();
    return bytes;
}

using GCharPtr = std::unique_ptr<char, decltype(&g_free)>;

GCharPtr FileUri(std::string_view path) {
    if (path.empty())
        return GCharPtr(nullptr, g_free);
    GError* error = nullptr;
    GCharPtr uri(g_filename_to_uri(std::string(path).c_str(), nullptr, &error), g_free);
    g_clear_error(&error);
    return uri;
}

struct EditingCommandName {
    EditingCommand command;
    char const* webKitName;
};

// WebKit names "Delete" by its editing command but has no constant for it.
constexpr EditingCommandName kEditingCommands[] = {
    {.command = EditingCommand::Undo, .webKitName = WEBKIT_EDITING_COMMAND_UNDO},
    {.command = EditingCommand::Cut, .webKitName = WEBKIT_EDITING_COMMAND_CUT},
    {.command = EditingCommand::Copy, .webKitName = WEBKIT_EDITING_COMMAND_COPY},
    {.command = EditingCommand::Paste, .webKitName = WEBKIT_EDITING_COMMAND_PASTE},
    {.command = EditingCommand::Delete, .webKitName = "Delete"},
    {.command = EditingCommand::SelectAll, .webKitName = WEBKIT_EDITING_COMMAND_SELECT_ALL},
};
static_assert(std::size(kEditingCommands) == 6);

} // namespace

GtkWebViewPeer::GtkWebViewPeer(ControlPeerClient& client, WebViewPeerClient& webClient, GtkWidget* webView)
    : NativeControlPeerOf(webView, nullptr, client)
    , m_webClient(webClient) {}

void GtkWebViewPeer::LoadHTML(PageBytes html, std::string_view basePath) {
    auto const baseUri = FileUri(basePath);
    // WebKit refuses empty bytes; no bytes at all is the empty page.
    if (!html || html->empty()) {
        webkit_web_view_load_html(View(), "", baseUri.get());
        return;
    }
    // The encoding is an empty name, not a null one: WebKit takes null for UTF-8 and would let that outrank
    // the page's own <meta charset>. Named by nobody, it is the engine's to find.
    auto const bytes = BytesOver(std::move(html));
    webkit_web_view_load_bytes(View(), bytes.get(), "text/html", "", baseUri.get());
}

bool GtkWebViewPeer::RunEditingCommand(EditingCommand command) {
    for (auto const& entry : kEditingCommands) {
        if (entry.command == command) {
            webkit_web_view_execute_editing_command(View(), entry.webKitName);
            return true;
        }
    }
    return false;
}

} // namespace framework::toolkit::gtk
