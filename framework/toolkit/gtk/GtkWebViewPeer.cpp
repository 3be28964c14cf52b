#include "toolkit/gtk/GtkWebViewPeer.h"

#include <string>

namespace framework::toolkit::gtk {

namespace {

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

// FIXME: still a C string, and a copy; the bytes with their length are yet to come.
void GtkWebViewPeer::LoadHTML(PageBytes html, std::string_view basePath) {
    std::string const source = html ? *html : std::string();
    GError* error = nullptr;
    char* baseUri =
        basePath.empty() ? nullptr : g_filename_to_uri(std::string(basePath).c_str(), nullptr, &error);
    g_clear_error(&error);
    webkit_web_view_load_html(View(), source.c_str(), baseUri);
    g_free(baseUri);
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
