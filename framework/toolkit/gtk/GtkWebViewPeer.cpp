#include "toolkit/gtk/GtkWebViewPeer.h"

#include <string>

namespace framework::toolkit::gtk {

namespace {

GtkWidget* NewWebView(WebKitNetworkSession* session) {
    return GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "network-session", session, nullptr));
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

GtkWebViewPeer::GtkWebViewPeer(ControlPeerClient& client, WebKitNetworkSession* session)
    : NativeControlPeerOf(NewWebView(session), nullptr, client) {}

void GtkWebViewPeer::LoadHTML(std::string_view html, std::string_view baseUri) {
    std::string const source(html);
    std::string const base(baseUri);
    webkit_web_view_load_html(View(), source.c_str(), base.empty() ? nullptr : base.c_str());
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
