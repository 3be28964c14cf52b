#include "toolkit/gtk/GtkWindowPeer.h"

#include "toolkit/gtk/ContentArea.h"
#include "toolkit/gtk/CssColor.h"
#include "toolkit/gtk/FocusMemory.h"
#include "toolkit/gtk/NativeControl.h"

#include "runtime/Exceptions.h"

#include <algorithm>
#include <limits>

namespace framework::toolkit::gtk {

namespace {

int ToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max() / 2));
}

GtkWidget* NewMenuBar() {
    // The bar takes no null model: it starts, and is left when hidden, with an empty one.
    auto empty = GlibPtr<GMenu>::Adopt(g_menu_new());
    return gtk_popover_menu_bar_new_from_model(G_MENU_MODEL(empty.get()));
}

constexpr auto kRestoredStates =
    static_cast<GdkToplevelState>(GDK_TOPLEVEL_STATE_MINIMIZED | GDK_TOPLEVEL_STATE_MAXIMIZED);

} // namespace

GtkWindowPeer::GtkWindowPeer(WindowPeerClient& client, MenuActions& menuActions,
                             DeferredWindowDestroyer& destroyer)
    : m_client(client)
    , m_menuActions(menuActions)
    , m_destroyer(destroyer)
    , m_window(GlibPtr<GtkWindow>::Retain(GTK_WINDOW(gtk_window_new())))
    , m_menuBar(NewMenuBar())
    , m_content(ContentAreaNew())
    , m_background(GTK_WIDGET(m_window.get())) {
    // The menu commands and their accelerators reach the window, its menu bar included.
    m_menuActions.Attach(m_window.get());

    auto* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_widget_set_visible(m_menuBar, false);
    gtk_box_append(GTK_BOX(box), m_menuBar);
    gtk_box_append(GTK_BOX(box), m_content);
    gtk_window_set_child(m_window.get(), box);

    ContentAreaSetResizedCallback(m_content, on_content_resized, this);
    m_handlers.Connect(m_window.get(), "realize", on_realize, this);
    m_handlers.Connect(m_window.get(), "notify::is-active", on_notify_is_active, this);
    m_handlers.Connect(m_window.get(), "notify::focus-widget", on_notify_focus_widget, this);
    m_handlers.Connect(m_window.get(), "close-request", on_close_request, this);
    m_handlers.Connect(m_window.get(), "enable-debugging", on_enable_debugging, this);

    // Looks at secondary clicks before the controls do, without claiming them: the web view still shows
    // its own context menu.
    auto* secondary = gtk_gesture_click_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(secondary), GDK_BUTTON_SECONDARY);
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(secondary), GTK_PHASE_CAPTURE);
    gtk_widget_add_controller(m_content, GTK_EVENT_CONTROLLER(secondary));
    m_handlers.Connect(secondary, "pressed", on_secondary_pressed, this);
}

GtkWindowPeer::~GtkWindowPeer() {
    m_lifetime.reset();
    // Disconnect handlers first, so that no callback reaches the peer while the window goes away.
    m_surfaceHandlers.DisconnectAll();
    m_handlers.DisconnectAll();
    ContentAreaSetResizedCallback(m_content, nullptr, nullptr);
    m_resizeReport.Cancel();
    m_menuActions.Install(this, nullptr);
    gtk_widget_set_visible(GTK_WIDGET(m_window.get()), false);
    m_destroyer.DestroyLater(std::move(m_window));
}

void GtkWindowPeer::SetTitle(std::string_view title) {
    gtk_window_set_title(m_window.get(), std::string(title).c_str());
}

void GtkWindowPeer::SetContentSize(Size size) {
    m_contentSize = size;
    ContentAreaSetNaturalSize(m_content, ToInt(size.width), ToInt(size.height));
    // The default size is the whole window's: the menu bar, when shown, comes on top of the content.
    int menuBarHeight = 0;
    if (gtk_widget_get_visible(m_menuBar))
        gtk_widget_measure(m_menuBar, GTK_ORIENTATION_VERTICAL, -1, nullptr, &menuBarHeight, nullptr,
                           nullptr);
    gtk_window_set_default_size(m_window.get(), ToInt(size.width), ToInt(size.height) + menuBarHeight);
}

void GtkWindowPeer::SetSizeLimits(Size minimum, Size) {
    // On the content area, not on the window's children: the controls never impose a minimum.
    gtk_widget_set_size_request(m_content, ToInt(minimum.width), ToInt(minimum.height));
}

void GtkWindowPeer::SetResizable(bool resizable) {
    gtk_window_set_resizable(m_window.get(), resizable);
}

void GtkWindowPeer::SetHasCloseButton(bool hasCloseButton) {
    gtk_window_set_deletable(m_window.get(), hasCloseButton);
}

void GtkWindowPeer::SetFullScreen(bool fullScreen) {
    if (fullScreen)
        gtk_window_fullscreen(m_window.get());
    else
        gtk_window_unfullscreen(m_window.get());
}

void GtkWindowPeer::SetBackgroundColor(std::optional<Rgba> color) {
    m_background.Set(color ? m_background.Selector() + " { background-color: " + CssColor(*color) + "; }"
                           : std::string());
}

void GtkWindowPeer::SetMenuBar(MenuModel const* menuBar) {
    m_menuActions.Install(this, menuBar);
    auto* popoverBar = GTK_POPOVER_MENU_BAR(m_menuBar);
    if (!menuBar) {
        gtk_widget_set_visible(m_menuBar, false);
        auto empty = GlibPtr<GMenu>::Adopt(g_menu_new());
        gtk_popover_menu_bar_set_menu_model(popoverBar, G_MENU_MODEL(empty.get()));
        return;
    }
    auto model = BuildMenuBar(*menuBar);
    gtk_popover_menu_bar_set_menu_model(popoverBar, G_MENU_MODEL(model.get()));
    gtk_widget_set_visible(m_menuBar, true);
}

void GtkWindowPeer::AddControl(ControlPeer& control) {
    auto* native = dynamic_cast<NativeControlPeer*>(&control);
    if (!native)
        throw InvalidArgumentException("A control peer of another toolkit cannot be placed in a GTK window");
    auto* widget = native->Native().Outer();
    if (gtk_widget_get_parent(widget))
        gtk_widget_unparent(widget);
    ContentAreaAdd(m_content, widget);
}

void GtkWindowPeer::Show() {
    m_shown = true;
    gtk_window_present(m_window.get());
}

void GtkWindowPeer::Hide() {
    m_shown = false;
    gtk_widget_set_visible(GTK_WIDGET(m_window.get()), false);
}

void GtkWindowPeer::Minimize() {
    gtk_window_minimize(m_window.get());
}

void GtkWindowPeer::Maximize() {
    gtk_window_maximize(m_window.get());
}

void GtkWindowPeer::Restore() {
    if (m_state & GDK_TOPLEVEL_STATE_MINIMIZED)
        gtk_window_unminimize(m_window.get());
    else
        gtk_window_unmaximize(m_window.get());
}

void GtkWindowPeer::Redraw() {
    gtk_widget_queue_draw(GTK_WIDGET(m_window.get()));
}

Size GtkWindowPeer::ContentSize() const {
    if (gtk_widget_get_realized(m_content))
        return ContentAreaSize(m_content);
    return m_contentSize;
}

void GtkWindowPeer::on_realize(GtkWidget* widget, gpointer self) noexcept {
    auto* peer = static_cast<GtkWindowPeer*>(self);
    auto* surface = gtk_native_get_surface(GTK_NATIVE(widget));
    if (!GDK_IS_TOPLEVEL(surface))
        return;
    peer->m_surfaceHandlers.DisconnectAll();
    peer->m_state = gdk_toplevel_get_state(GDK_TOPLEVEL(surface));
    peer->m_surfaceHandlers.Connect(surface, "notify::state", on_notify_state, self);
}

void GtkWindowPeer::on_notify_state(GObject* surface, GParamSpec*, gpointer self) noexcept {
    auto* peer = static_cast<GtkWindowPeer*>(self);
    auto state = gdk_toplevel_get_state(GDK_TOPLEVEL(surface));
    auto gained = state & ~peer->m_state;
    auto lost = peer->m_state & ~state;
    peer->m_state = state;
    // Hiding the window ourselves is no minimizing.
    if (!peer->m_shown)
        return;
    // The client may destroy the peer: call it last.
    if (gained & GDK_TOPLEVEL_STATE_MINIMIZED)
        peer->m_client.PeerMinimized();
    else if (gained & GDK_TOPLEVEL_STATE_MAXIMIZED)
        peer->m_client.PeerMaximized();
    else if ((lost & GDK_TOPLEVEL_STATE_FULLSCREEN) && !(state & GDK_TOPLEVEL_STATE_MINIMIZED))
        peer->m_client.PeerLeftFullScreen();
    else if (lost & kRestoredStates)
        peer->m_client.PeerRestored();
}

void GtkWindowPeer::on_notify_is_active(GObject* window, GParamSpec*, gpointer self) noexcept {
    auto* peer = static_cast<GtkWindowPeer*>(self);
    if (gtk_window_is_active(GTK_WINDOW(window)))
        peer->m_client.PeerActivated();
    else
        peer->m_client.PeerDeactivated();
}

void GtkWindowPeer::on_notify_focus_widget(GObject* window, GParamSpec*, gpointer) noexcept {
    RememberFocus(GTK_WINDOW(window));
    // Keys typed with the focus nowhere would be lost until someone clicks.
    if (!gtk_root_get_focus(GTK_ROOT(window)))
        RestoreFocusLater(GTK_WINDOW(window));
}

gboolean GtkWindowPeer::on_close_request(GtkWindow*, gpointer self) noexcept {
    // The framework closes the window itself, by destroying the peer, when it agrees: GTK must never
    // destroy the window on its own.
    static_cast<GtkWindowPeer*>(self)->m_client.PeerCloseRequested();
    return TRUE;
}

gboolean GtkWindowPeer::on_enable_debugging(GtkWindow* window, gboolean, gpointer) noexcept {
    // The signal has no accumulator, so GTK's own handler, which opens the inspector, would run whatever
    // this one answers: the emission is stopped before it gets there.
    g_signal_stop_emission_by_name(window, "enable-debugging");
    return TRUE;
}

void GtkWindowPeer::on_secondary_pressed(GtkGestureClick*, int, double x, double y, gpointer self) noexcept {
    static_cast<GtkWindowPeer*>(self)->m_client.PeerContextMenuRequested(static_cast<std::int64_t>(x),
                                                                         static_cast<std::int64_t>(y));
}

void GtkWindowPeer::on_content_resized(int width, int height, gpointer self) noexcept {
    // Reported once the allocation is over: the client moves and resizes controls in answer, which GTK does
    // not allow in the middle of an allocation.
    auto* peer = static_cast<GtkWindowPeer*>(self);
    peer->m_pendingResize = {width, height};
    peer->m_resizeReport.Soon();
}

void GtkWindowPeer::ReportResize() {
    auto size = m_pendingResize;
    // The first allocation at the size the framework asked for is no change to report.
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    std::weak_ptr<bool> alive = m_lifetime;
    m_client.PeerResizing(size);
    if (!alive.expired())
        m_client.PeerResized(size);
}

} // namespace framework::toolkit::gtk
