/*
 * Implements a window's life: building, closing, its controls, keyboard focus, native events and
 * showing. Constructor registers the window in WindowList, then Build creates the native peer,
 * pushes the settings, attaches the controls and raises the opening events, stopping early if a
 * handler closes the window. Close raises the Closing events, then Discard unregisters the window
 * and tears down its native side; Discard also undoes a build that throws. Native callbacks that
 * raise program events go through DispatchFromToolkit while holding a Ref to the window. The flags
 * m_building, m_closing and m_closed guard against re-entry: showing waits until the build ends,
 * and Close does nothing while closing or once closed.
 */
#include "desktop/DesktopWindow.h"

#include "desktop/ClassEvents.h"
#include "desktop/DesktopUIControl.h"
#include "desktop/FailPoints.h"
#include "desktop/RecordTables.h"
#include "desktop/WindowList.h"
#include "run/Dispatch.h"
#include "run/Run.h"
#include "runtime/MainThread.h"

#include <algorithm>
#include <exception>

namespace framework {

DesktopWindow::DesktopWindow() = default;

DesktopWindow::~DesktopWindow() {
    // Releases the controls' native side and the peer even when the window was never closed.
    TearDownNativeSide();
}

// --- Building and closing ---

void DesktopWindow::Constructor() {
    RequireMainThread();
    // Returns at once if the window is built, being built or closed, so a second Constructor or
    // Window call is ignored.
    if (m_peer || m_building || m_closed)
        return;
    fail::WindowConstructor.Pass();
    Ref<DesktopWindow> self(this);
    // Registered before building, so handlers raised during Build already find the window through
    // WindowList.
    WindowList::Add(self);
    try {
        Build();
    } catch (...) {
        // A throw from anywhere in Build unregisters the window and destroys its native side
        // before the exception passes on.
        Discard();
        throw;
    }
}

void DesktopWindow::Build() {
    // Set first, so Show or SetFocus called from a handler only record visibility and do not show
    // a half-built window.
    m_building = true;
    m_peer = CurrentToolkit().CreateWindow(*this);
    PushStateToPeer();
    // Controls added before the peer existed got no native attachment from _AddControl; they are
    // attached here.
    for (auto const& control : m_controls)
        AttachNativeControl(*control);

    // A handler may close the window while it is being built; nothing more is done then.
    _RaiseEvent("Layout");
    if (!m_closed)
        _RaiseEvent("CreateControls");
    // By index: an Opening handler may add controls, and they open too.
    for (std::size_t i = 0; i < m_controls.size() && !m_closed; ++i) {
        // A copy, not a reference into m_controls: an Opening handler that adds a control can
        // reallocate the vector.
        Ref<DesktopControl> control = m_controls[i];
        control->_RaiseEvent(ControlEvent::Opening);
    }
    if (!m_closed)
        _RaiseEvent("Opening");
    // Cleared even when a handler closed the window, although Discard has cleared it already.
    m_building = false;
    if (m_closed)
        return;
    FocusFirstControl();
    // m_visible is read now, so a Show or Hide called by a handler during the build decides
    // whether the window appears.
    if (m_visible)
        ShowNative();
}

void DesktopWindow::Close() {
    RequireMainThread();
    // A Close called from a Closing handler returns here instead of raising Closing again.
    if (m_closed || m_closing)
        return;
    fail::WindowClose.Pass();
    // Discard removes the window from WindowList, which may drop the last other reference while
    // this call still runs.
    Ref<DesktopWindow> self(this);
    m_closing = true;
    // Clears m_closing on every exit, including a throw from a handler, which leaves the window
    // open and a later Close able to retry.
    struct ClosingFlag {
        bool& closing;
        ~ClosingFlag() { closing = false; }
    } flag{m_closing};
    _RaiseEvent("Closing");
    // By index with a Ref copy, for the same reason as the Opening loop in Build.
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        Ref<DesktopControl> control = m_controls[i];
        control->_RaiseEvent(ControlEvent::Closing);
    }
    Discard();
    // Ends the run only when no kept window remains, for example after closing the second of two
    // windows.
    if (WindowList::All().empty() && _RuntimeIsRunning())
        _RuntimeQuit();
}

void DesktopWindow::_CloseRemainingWindows() {
    std::exception_ptr first;
    // A copy, because Close and Discard remove windows from WindowList during the loop.
    auto const windows = WindowList::All();
    for (auto const& window : windows) {
        try {
            window->Close();
        } catch (...) {
            // Only the first exception is kept; later ones are dropped.
            if (!first)
                first = std::current_exception();
        }
        // Called even after Close threw, so that window is still unregistered and its native side
        // destroyed.
        window->Discard();
    }
    if (first)
        std::rethrow_exception(first);
}

void DesktopWindow::Discard() {
    m_building = false;
    m_closed = true;
    WindowList::Remove(*this);
    TearDownNativeSide();
}

void DesktopWindow::TearDownNativeSide() {
    // The controls' native side goes before the window's own peer.
    for (auto const& control : m_controls)
        control->_Close();
    m_peer.reset();
}

void DesktopWindow::AttachNativeControl(DesktopControl& control) {
    auto* ui = dynamic_cast<DesktopUIControl*>(&control);
    // Does nothing before the peer exists or for controls without a native peer; Build attaches
    // those later.
    if (m_peer && ui && ui->Peer())
        m_peer->AddControl(*ui->Peer());
}

Ref<DesktopWindow> DesktopWindow::_GetImplicitDesktopWindow(std::string_view className) {
    RequireMainThread();
    Record();
    return WindowList::FindByClassName(className);
}

// --- Controls ---

void DesktopWindow::AddControl(Ref<DesktopUIControl> const& control) {
    // Checked here because the next line reads control->Name().
    if (!control)
        throw NilObjectException("A nil control cannot be added to a window");
    _AddControl(control->Name(), control);
}

void DesktopWindow::_AddControl(std::string_view name, Ref<DesktopControl> const& control) {
    RequireMainThread();
    fail::AddControl.Pass();
    if (!control)
        throw NilObjectException("A nil control cannot be added to the window " +
                                 std::string(GetClass().ShortName()));
    if (m_closed)
        throw InvalidArgumentException("The window " + std::string(GetClass().ShortName()) +
                                       " is closed; no control can be added to it");
    // Rejects a control owned by any window, and a second add of the same control to this one.
    if (control->Window() || std::ranges::find(m_controls, control) != m_controls.end())
        throw InvalidArgumentException("The control " + control->Name() + " is held by a window already");
    // The control is constructed and named before it is stored, attached to the window and, if the
    // peer exists, attached natively.
    control->Constructor();
    control->SetName(name);
    m_controls.push_back(control);
    control->_AttachToWindow(*this);
    AttachNativeControl(*control);
}

Ref<DesktopControl> DesktopWindow::Control(std::int64_t index) const {
    RequireMainThread();
    // Indices run from 0 to ControlCount - 1; with 3 controls, index 3 or -1 gives nil.
    if (index < 0 || index >= ControlCount())
        return {};
    return m_controls[static_cast<std::size_t>(index)];
}

Ref<DesktopControl> DesktopWindow::ControlAt(std::int64_t index) const {
    return Control(index);
}

Ref<DesktopControl> DesktopWindow::_ControlByName(std::string_view name) const {
    RequireMainThread();
    // When the fail point triggers, the lookup answers nil.
    if (fail::ControlByName.Pass())
        return {};
    return _GetControl(name);
}

Ref<DesktopControl> DesktopWindow::_ControlByNameIndex(std::string_view name, std::int64_t index) const {
    RequireMainThread();
    for (auto const& control : m_controls) {
        // Both the name and the control's Index must match; the first such control in adding order
        // is returned.
        if (control->Name() == name && control->Index() == index)
            return control;
    }
    return {};
}

Ref<DesktopControl> DesktopWindow::_GetControl(std::string_view name) const {
    auto found =
        std::ranges::find_if(m_controls, [&](auto const& control) { return control->Name() == name; });
    // The first control with that name in adding order; unlike the public lookups, this does not
    // check the thread.
    return found == m_controls.end() ? nullptr : *found;
}

std::vector<Ref<DesktopControl>> DesktopWindow::_GetControlArray(std::string_view name) const {
    std::vector<Ref<DesktopControl>> array;
    std::ranges::copy_if(m_controls, std::back_inserter(array),
                         [&](auto const& control) { return control->Name() == name; });
    return array;
}

// --- Focus ---

std::vector<DesktopUIControl*> DesktopWindow::TabOrder() const {
    std::vector<DesktopUIControl*> order;
    for (auto const& control : m_controls) {
        auto* ui = dynamic_cast<DesktopUIControl*>(control.get());
        // Only UI controls that take a tab stop and have a native peer enter the order.
        if (ui && ui->_TakesTabStop() && ui->Peer())
            order.push_back(ui);
    }
    // Stable, so equal TabIndex values keep adding order: A(1), B(0), C(1) gives B, A, C.
    std::ranges::stable_sort(order, {}, &DesktopUIControl::TabIndex);
    return order;
}

void DesktopWindow::FocusFirstControl() {
    auto const order = TabOrder();
    if (!order.empty())
        order.front()->SetFocus();
}

void DesktopWindow::FocusNext() {
    MoveFocus(1);
}

void DesktopWindow::FocusPrevious() {
    MoveFocus(-1);
}

void DesktopWindow::MoveFocus(int step) {
    RequireMainThread();
    auto const order = TabOrder();
    if (order.empty())
        return;
    auto const count = static_cast<std::ptrdiff_t>(order.size());
    auto const current = std::ranges::find(order, _FocusedControl().get());
    // With no focused control in the order, forward starts at the first control and backward at
    // the last.
    std::ptrdiff_t next = step > 0 ? 0 : count - 1;
    if (current != order.end())
        next = ((current - order.begin()) + step + count) % count;
    order[static_cast<std::size_t>(next)]->SetFocus();
}

Ref<DesktopUIControl> DesktopWindow::_FocusedControl() const {
    RequireMainThread();
    Ref<DesktopUIControl> control = m_focusedControl.Lock();
    // The stored control answers nil if it is gone, belongs to another window, lost its peer, is
    // hidden or is disabled.
    if (!control || control->Window().get() != this || !control->Peer() || !control->Visible() ||
        !control->Enabled())
        return {};
    return control;
}

void DesktopWindow::_ControlReceivedFocus(DesktopUIControl& control) {
    // Held weakly, so the window does not keep the control alive; _FocusedControl checks it again
    // on each read.
    m_focusedControl = WeakRef<DesktopUIControl>(Ref<DesktopUIControl>(&control));
}

// --- Menus and events ---

void DesktopWindow::_AddMenuHandler(std::string_view name, Routine action) {
    RequireMainThread();
    m_menuHandlers.Bind(name, action);
}

bool DesktopWindow::_HandleMenuCommand(std::string_view name) {
    RequireMainThread();
    // Answers the table's result for `name`.
    return m_menuHandlers.Handle(*this, name);
}

Value DesktopWindow::_RaiseEvent(std::string_view event, std::span<Value const> args) {
    return RaiseClassEvent(*this, event, args);
}

std::string DesktopWindow::EventContext(std::string_view event) const {
    // For example: the event Moved of class Main gives "the Moved event of Main".
    return "the " + std::string(event) + " event of " + std::string(GetClass().ShortName());
}

void DesktopWindow::RaiseFromToolkit(std::string_view event) {
    Ref<DesktopWindow> self(this);
    // The Ref keeps the window alive even if the handler closes it during dispatch.
    DispatchFromToolkit([&] { return EventContext(event); }, [&] { _RaiseEvent(event); });
}

void DesktopWindow::_ThemeChanged() {
    RequireMainThread();
    if (m_peer)
        m_peer->Redraw();
}

// The dependencies of a window are all linked into the framework; there is nothing to declare.
void DesktopWindow::_DependencyList() {}

// --- Native events ---

void DesktopWindow::PeerResizing(toolkit::Size content) {
    Ref<DesktopWindow> self(this);
    DispatchFromToolkit([&] { return EventContext("Resizing"); },
                        [&] {
                            // The size is applied before the event, so Resizing handlers read the
                            // new Width and Height.
                            ApplyContentSize(content);
                            _RaiseEvent("Resizing");
                        });
}

void DesktopWindow::PeerResized(toolkit::Size content) {
    Ref<DesktopWindow> self(this);
    DispatchFromToolkit([&] { return EventContext("Resized"); },
                        [&] {
                            ApplyContentSize(content);
                            _RaiseEvent("Resized");
                        });
}

void DesktopWindow::PeerMoved(std::int64_t left, std::int64_t top) {
    // Stored before Moved is raised, so handlers read the new Left and Top.
    m_left = left;
    m_top = top;
    RaiseFromToolkit("Moved");
}

void DesktopWindow::PeerMinimized() {
    RaiseFromToolkit("Minimized");
}

void DesktopWindow::PeerMaximized() {
    // Full screen is the program's choice: a window maximized from outside goes back to it.
    KeepFullScreen();
    RaiseFromToolkit("Maximized");
}

void DesktopWindow::PeerRestored() {
    RaiseFromToolkit("Restored");
}

void DesktopWindow::PeerLeftFullScreen() {
    KeepFullScreen();
}

void DesktopWindow::KeepFullScreen() {
    // Does nothing once the window is closed or has no peer.
    if (m_fullScreen && m_peer && !m_closed)
        m_peer->SetFullScreen(true);
}

void DesktopWindow::PeerActivated() {
    // The frontmost window is updated before the Activated handler runs.
    WindowList::SetFrontmost(*this);
    RaiseFromToolkit("Activated");
}

void DesktopWindow::PeerDeactivated() {
    RaiseFromToolkit("Deactivated");
}

bool DesktopWindow::PeerCloseRequested() {
    Ref<DesktopWindow> self(this);
    bool kept = false;
    DispatchFromToolkit([&] { return EventContext("CancelClosing"); },
                        [&] { kept = AnsweredTrue(_RaiseEvent("CancelClosing")); });
    // Close is skipped when CancelClosing answered true or its handler closed the window itself;
    // the answer tells the toolkit whether the window closed.
    if (kept || m_closed)
        return m_closed;
    // Dispatched, so exceptions from Closing handlers are reported with the Closing context.
    DispatchFromToolkit([&] { return EventContext("Closing"); }, [&] { Close(); });
    return m_closed;
}

void DesktopWindow::PeerContextMenuRequested(std::int64_t x, std::int64_t y) {
    Ref<DesktopWindow> self(this);
    DispatchFromToolkit([&] { return EventContext("ConstructContextualMenu"); },
                        [&] {
                            // A fresh, constructed menu item each time, passed first, followed by
                            // x and y.
                            auto base = make<DesktopMenuItem>();
                            base->Constructor();
                            Value const args[] = {Ref<Object>(base), x, y};
                            _RaiseEvent("ConstructContextualMenu", args);
                        });
}

void DesktopWindow::_MenuBarChanged(DesktopMenuBar const& bar) {
    // Only a change to the bar installed in this window updates it.
    if (m_menuBar.Is(bar))
        PushMenuBar();
}

// --- Showing ---

void DesktopWindow::ShowNative() {
    if (!m_peer)
        return;
    // Centring happens only on the first showing and only for MainScreen; later showings keep the
    // position.
    if (!m_shownOnce && m_defaultLocation == Locations::MainScreen)
        m_peer->CenterOnScreen();
    m_shownOnce = true;
    m_peer->Show();
}

void DesktopWindow::Show(Ref<DesktopWindow> const&) {
    RequireMainThread();
    m_visible = true;
    // During Build only m_visible is recorded; Build shows the window at its end.
    if (!m_building)
        ShowNative();
}

void DesktopWindow::Hide() {
    RequireMainThread();
    m_visible = false;
    if (m_peer)
        m_peer->Hide();
}

void DesktopWindow::SetFocus() {
    RequireMainThread();
    WindowList::SetFrontmost(*this);
    // Brings the window forward; it is shown only if visible and built.
    if (m_visible && !m_building)
        ShowNative();
}

void DesktopWindow::Minimize() {
    RequireMainThread();
    // The native window reports the change, and a handler may close the window meanwhile.
    Ref<DesktopWindow> self(this);
    if (m_peer)
        m_peer->Minimize();
}

void DesktopWindow::Maximize() {
    RequireMainThread();
    // Holds the window for the same reason as Minimize.
    Ref<DesktopWindow> self(this);
    if (m_peer)
        m_peer->Maximize();
}

void DesktopWindow::Restore() {
    RequireMainThread();
    Ref<DesktopWindow> self(this);
    if (m_peer)
        m_peer->Restore();
}

// The toolkit draws a window whole; a part to refresh is refreshed with the rest.
void DesktopWindow::Refresh(bool) {
    RequireMainThread();
    if (m_peer)
        m_peer->Redraw();
}

void DesktopWindow::Refresh(std::int64_t, std::int64_t, std::int64_t, std::int64_t, bool immediately) {
    // The rectangle is dropped.
    Refresh(immediately);
}

} // namespace framework
