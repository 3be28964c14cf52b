#include "toolkit/gtk/GtkWebViewPeer.h"

#include "toolkit/gtk/ContextMenuRule.h"
#include "toolkit/gtk/NavigationRule.h"
#include "toolkit/gtk/QuietTextView.h"
#include "toolkit/gtk/WebEngine.h"

#include <memory>
#include <string>
#include <utility>

namespace framework::toolkit::gtk {

namespace {

// From this size on the page goes to the engine as a stream over the view's own bytes, of which WebKit
// then makes no copy; several copies of a large page would weigh more than the program itself. A smaller
// page goes with the load, which puts it on the screen sooner.
constexpr std::size_t kStreamedPageSize = 4 * 1024 * 1024;

// No bytes at all is the empty page.
GlibPtr<GBytes> BytesOver(PageBytes page) {
    if (!page || page->empty())
        return GlibPtr<GBytes>::Adopt(g_bytes_new(nullptr, 0));
    // The GBytes the view is served holds one reference to the shared text, released when the view lets go
    // of the bytes (the next page, or the view's end).
    auto holder = std::make_unique<PageBytes>(std::move(page));
    auto const& text = **holder;
    auto bytes = GlibPtr<GBytes>::Adopt(
        g_bytes_new_with_free_func(text.data(), text.size(), DeleteHandedOver<PageBytes>, holder.get()));
    holder.release();
    return bytes;
}

// Keeps the entries of `menu` that ContextMenuChoiceFor keeps, in their submenus too, and drops a submenu
// left empty and separators left at either end or next to each other. Gives the number of entries left.
unsigned KeepPageActions(WebKitContextMenu* menu) {
    for (unsigned i = webkit_context_menu_get_n_items(menu); i-- > 0;) {
        auto* item = webkit_context_menu_get_item_at_position(menu, i);
        auto* submenu = webkit_context_menu_item_get_submenu(item);
        bool const keep = submenu ? KeepPageActions(submenu) > 0
                                  : ContextMenuChoiceFor(webkit_context_menu_item_get_stock_action(item)) ==
                                        ContextMenuChoice::Keep;
        if (!keep)
            webkit_context_menu_remove(menu, item);
    }
    bool previousWasSeparator = true;
    for (unsigned i = 0; i < webkit_context_menu_get_n_items(menu);) {
        auto* item = webkit_context_menu_get_item_at_position(menu, i);
        bool const separator = webkit_context_menu_item_is_separator(item);
        bool const last = i + 1 == webkit_context_menu_get_n_items(menu);
        if (separator && (previousWasSeparator || last)) {
            webkit_context_menu_remove(menu, item);
            continue;
        }
        previousWasSeparator = separator;
        ++i;
    }
    return webkit_context_menu_get_n_items(menu);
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

// WebKit's drop targets on the view stop taking part in events: a drop would hand the page, or the top
// level, an address or file from outside. They are kept, not removed, since WebKit holds on to them.
void RefuseDrops(GtkWidget* view) {
    auto controllers = GlibPtr<GListModel>::Adopt(gtk_widget_observe_controllers(view));
    for (guint i = 0; i < g_list_model_get_n_items(controllers.get()); ++i) {
        auto controller = GlibPtr<GObject>::Adopt(G_OBJECT(g_list_model_get_item(controllers.get(), i)));
        if (GTK_IS_DROP_TARGET_ASYNC(controller.get()) || GTK_IS_DROP_TARGET(controller.get()))
            gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(controller.get()),
                                                       GTK_PHASE_NONE);
    }
}

} // namespace

GtkWebViewPeer::GtkWebViewPeer(ControlPeerClient& client, WebViewPeerClient& webClient, GtkWidget* webView,
                               WatchTimes times)
    : NativeControlPeerOf(webView, nullptr, client)
    , m_webClient(webClient)
    , m_watch(WEBKIT_WEB_VIEW(webView), times, [this] { EndUnresponsiveWebProcess(); }) {
    auto* view = View();
    RefuseDrops(webView);
    QuietChildTextViews(webView, m_handlers);
    m_handlers.Connect(view, "web-process-terminated", on_web_process_terminated, this);
    m_handlers.Connect(view, "notify::is-web-process-responsive", on_notify_is_web_process_responsive, this);
    m_handlers.Connect(view, "context-menu", on_context_menu, this);
    m_handlers.Connect(view, "print", on_print, this);
    m_handlers.Connect(view, "run-file-chooser", on_run_file_chooser, this);
    m_handlers.Connect(view, "create", on_create, this);
    m_handlers.Connect(view, "decide-policy", on_decide_policy, this);
    m_handlers.Connect(view, "load-failed", on_load_failed, this);
    m_handlers.Connect(view, "script-dialog", on_script_dialog, this);
}

GtkWebViewPeer::~GtkWebViewPeer() {
    // Disconnect handlers first: the end asked for here is no news to the client, which is going away.
    m_handlers.DisconnectAll();
    m_watch.Stop();
    // A page busy in a script would otherwise keep its process running for seconds after the view went.
    webkit_web_view_terminate_web_process(View());
}

void GtkWebViewPeer::LoadHTML(PageBytes html, std::string_view basePath) {
    auto const bytes = BytesOver(std::move(html));
    auto const size = g_bytes_get_size(bytes.get());
    // The page's address is answered with the view's own bytes (WebEngine.h), so that every reload, WebKit's
    // or the page's, shows this text again.
    ServePage(View(), basePath, bytes.get());
    auto const address = PageAddress(basePath);
    m_pageAddress = address;
    m_endingUnresponsive = false;
    m_watch.Start();
    if (size >= kStreamedPageSize) {
        webkit_web_view_load_uri(View(), address.c_str());
        return;
    }
    // WebKit refuses empty bytes.
    if (size == 0) {
        webkit_web_view_load_html(View(), "", address.c_str());
        return;
    }
    // The encoding is an empty name, not a null one: WebKit takes null for UTF-8 and would let that outrank
    // the page's own <meta charset>. Named by nobody, it is the engine's to find.
    webkit_web_view_load_bytes(View(), bytes.get(), "text/html", "", address.c_str());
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

void GtkWebViewPeer::EndUnresponsiveWebProcess() {
    m_endingUnresponsive = true;
    webkit_web_view_terminate_web_process(View());
}

void GtkWebViewPeer::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                               gpointer self) noexcept {
    auto* peer = static_cast<GtkWebViewPeer*>(self);
    peer->m_watch.Stop();
    bool const endedUnresponsive = std::exchange(peer->m_endingUnresponsive, false);
    switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
        peer->m_webClient.PeerWebProcessEnded(WebProcessEnd::Crashed);
        return;
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
        peer->m_webClient.PeerWebProcessEnded(WebProcessEnd::MemoryLimit);
        return;
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
        // Only the end asked for because the process did not answer is news; the others were wanted.
        if (endedUnresponsive)
            peer->m_webClient.PeerWebProcessEnded(WebProcessEnd::Unresponsive);
        return;
    }
    peer->m_webClient.PeerWebProcessEnded(WebProcessEnd::Crashed);
}

void GtkWebViewPeer::on_notify_is_web_process_responsive(GObject*, GParamSpec*, gpointer self) noexcept {
    auto* peer = static_cast<GtkWebViewPeer*>(self);
    peer->m_watch.WebKitFoundResponsive(webkit_web_view_get_is_web_process_responsive(peer->View()));
}

gboolean GtkWebViewPeer::on_context_menu(WebKitWebView*, WebKitContextMenu* menu, WebKitHitTestResult*,
                                         gpointer) noexcept {
    // TRUE shows no menu: an emptied menu is not shown at all.
    return KeepPageActions(menu) == 0 ? TRUE : FALSE;
}

gboolean GtkWebViewPeer::on_print(WebKitWebView*, WebKitPrintOperation*, gpointer) noexcept {
    // Handled, and nothing printed: no print dialog comes over the display.
    return TRUE;
}

gboolean GtkWebViewPeer::on_run_file_chooser(WebKitWebView*, WebKitFileChooserRequest* request,
                                             gpointer) noexcept {
    webkit_file_chooser_request_cancel(request);
    return TRUE;
}

GtkWidget* GtkWebViewPeer::on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) noexcept {
    // The display has one window: a page's request for another one is refused.
    return nullptr;
}

gboolean GtkWebViewPeer::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                          WebKitPolicyDecisionType type, gpointer self) noexcept {
    auto const* peer = static_cast<GtkWebViewPeer const*>(self);
    switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
        // WebKit does not tell a frame's navigation from the top level's here; the top level's own is
        // decided when its response comes, the only point that tells them apart, unless none will come.
        auto* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        char const* address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        if (!address || !IsRefusedBeforeResponse(address))
            return FALSE;
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
        webkit_policy_decision_ignore(decision);
        return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        if (!webkit_response_policy_decision_is_main_frame_main_resource(response))
            return FALSE;
        char const* address =
            webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
        if (address && IsPageItself(address, peer->m_pageAddress))
            return FALSE;
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    }
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

gboolean GtkWebViewPeer::on_load_failed(WebKitWebView*, WebKitLoadEvent, char const*, GError*,
                                        gpointer) noexcept {
    // Handled: WebKit's error page would take the place of the page, which stays as it was.
    return TRUE;
}

gboolean GtkWebViewPeer::on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer) noexcept {
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
        break;
    case WEBKIT_SCRIPT_DIALOG_ALERT:
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
        // A prompt given no text answers null.
        break;
    }
    // Handled, and at once: the page's script goes on without a window over the page.
    return TRUE;
}

} // namespace framework::toolkit::gtk
