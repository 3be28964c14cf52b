/*
 * Drives an HTML viewer's native web view and brings its page back after the web process ends.
 * MakeNativeSide creates the peer. LoadPage keeps the page text and base path and hands them to
 * ShowPageFromNow, which loads them into the peer and starts a good-spell timer. When the toolkit
 * reports that the web process ended, ScheduleReturnOfPage takes the next pause from m_pause,
 * reports it and starts a timer that calls ShowPageFromNow again. _Close drops both timers before
 * the peer.
 */
#include "desktop/DesktopHTMLViewer.h"

#include "desktop/FailPoints.h"
#include "io/FolderItem.h"
#include "run/Dispatch.h"
#include "run/Run.h"
#include "runtime/LazyClassRecord.h"
#include "runtime/MainThread.h"

#include <chrono>
#include <string>

namespace framework {

namespace {

using Viewer = DesktopHTMLViewer;

std::string WhatEnded(toolkit::WebProcessEnd why) {
    switch (why) {
    case toolkit::WebProcessEnd::Crashed:
        return "crashed";
    case toolkit::WebProcessEnd::MemoryLimit:
        return "went past its memory limit and was ended";
    case toolkit::WebProcessEnd::Unresponsive:
        return "stopped answering and was ended";
    }
    return "ended";
}

// Whole seconds print as seconds, others as milliseconds: 2000 ms gives "2 s", while 1500 ms
// truncates to 1 s, differs from the pause, and gives "1500 ms".
std::string InSeconds(std::chrono::milliseconds pause) {
    auto const seconds = std::chrono::duration_cast<std::chrono::seconds>(pause);
    if (seconds == pause)
        return std::to_string(seconds.count()) + " s";
    return std::to_string(pause.count()) + " ms";
}

} // namespace

DesktopHTMLViewer::~DesktopHTMLViewer() = default;

void DesktopHTMLViewer::MakeNativeSide() {
    m_peer = CurrentToolkit().CreateWebView(*this, *this);
    PushStateToPeer();
}

void DesktopHTMLViewer::LoadPage(SharedText source, Ref<FolderItem> const& baseFile) {
    RequireMainThread();
    fail::LoadPage.Pass();
    if (!m_peer)
        throw NilObjectException("The HTML viewer " + Name() +
                                 " has no native side: it was never constructed, or its window closed");
    m_page = std::move(source);
    // A nil base file gives an empty base path.
    m_basePath = baseFile ? baseFile->NativePath() : std::string();
    ShowPageFromNow();
}

void DesktopHTMLViewer::ShowPageFromNow() {
    // Showing the page now makes a pending return needless, so its timer is dropped.
    m_pageReturn.reset();
    if (m_peer)
        m_peer->LoadHTML(m_page.Buffer(), m_basePath);
    // Restarted on each show; when it runs out, m_pause ends its good spell and the timer drops
    // itself.
    m_goodSpell = CurrentToolkit().StartTimer(RecoveryPause::kGoodSpell, [this] {
        m_pause.EndGoodSpell();
        m_goodSpell.reset();
    });
}

void DesktopHTMLViewer::PeerWebProcessEnded(toolkit::WebProcessEnd why) {
    // The first lambda gives text naming what is being handled; the second does the work.
    DispatchFromToolkit([&] { return "the end of the web process of " + Name(); },
                        [&] { ScheduleReturnOfPage(why); });
}

void DesktopHTMLViewer::ScheduleReturnOfPage(toolkit::WebProcessEnd why) {
    // A closed viewer shows nothing, and a page already on its way back needs no second return.
    if (!m_peer || m_pageReturn)
        return;
    // A good spell still running is cut short: the web process keeps failing, and the next pause grows.
    m_goodSpell.reset();
    // Take answers the pause for this return, e.g. 1 s for the first end, then 2 s and 4 s while
    // ends keep coming before a good spell completes, up to 60 s.
    auto const pause = m_pause.Take();
    ReportToOperator("the web process of the page in " + Name() + " " + WhatEnded(why) +
                     "; the page is shown again in " + InSeconds(pause));
    // The callback goes through DispatchFromToolkit too. ShowPageFromNow then drops m_pageReturn,
    // so a later end can schedule another return.
    m_pageReturn = CurrentToolkit().StartTimer(pause, [this] {
        DispatchFromToolkit([this] { return "showing the page again in " + Name(); },
                            [this] { ShowPageFromNow(); });
    });
}

// The edit actions leave every command to the framework, which has the web engine carry it out.
bool DesktopHTMLViewer::_EditClear_Action() {
    return false;
}
bool DesktopHTMLViewer::_EditCopy_Action() {
    return false;
}
bool DesktopHTMLViewer::_EditCut_Action() {
    return false;
}
bool DesktopHTMLViewer::_EditPaste_Action() {
    return false;
}
bool DesktopHTMLViewer::_EditSelectAll_Action() {
    return false;
}

void DesktopHTMLViewer::_Close() {
    // Both timers are dropped first. Once m_peer is reset last, ScheduleReturnOfPage returns early
    // and LoadPage throws.
    m_pageReturn.reset();
    m_goodSpell.reset();
    DesktopHTMLViewerBase::_Close();
    m_peer.reset();
}

// Chains to DesktopHTMLViewerBase's record and registers the factory and the viewer's members,
// each called through CallMember.
ClassRecord& DesktopHTMLViewer::Record() {
    static LazyClassRecord record;
    return record.Get(&DesktopHTMLViewerBase::Record, [](ClassRecord& self) {
        // The viewer's own members, for introspection and for delegates made over its edit actions.
        Member const members[] = {
            {.name = "LoadPage",
             .parameters = "String, FolderItem",
             .routine = CallMember<&Viewer::LoadPage>},
            {.name = "_EditClear_Action",
             .result = "Boolean",
             .routine = CallMember<&Viewer::_EditClear_Action>},
            {.name = "_EditCopy_Action",
             .result = "Boolean",
             .routine = CallMember<&Viewer::_EditCopy_Action>},
            {.name = "_EditCut_Action", .result = "Boolean", .routine = CallMember<&Viewer::_EditCut_Action>},
            {.name = "_EditPaste_Action",
             .result = "Boolean",
             .routine = CallMember<&Viewer::_EditPaste_Action>},
            {.name = "_EditSelectAll_Action",
             .result = "Boolean",
             .routine = CallMember<&Viewer::_EditSelectAll_Action>},
        };
        self.SetName("DesktopHTMLViewer").SetFactory(&NewObject<DesktopHTMLViewer>).AddMembers(members);
    });
}

} // namespace framework
