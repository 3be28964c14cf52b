#include "desktop/DesktopHTMLViewer.h"

#include "desktop/FailPoints.h"
#include "io/FolderItem.h"
#include "runtime/LazyClassRecord.h"
#include "runtime/MainThread.h"
#include "runtime/Runtime.h"

#include <string>

namespace framework {

namespace {

using Viewer = DesktopHTMLViewer;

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
    m_basePath = baseFile ? baseFile->NativePath() : std::string();
    ShowKeptPage();
}

void DesktopHTMLViewer::ShowKeptPage() {
    if (m_peer)
        m_peer->LoadHTML(m_page.Buffer(), m_basePath);
}

// FIXME: not yet supervised.
void DesktopHTMLViewer::PeerWebProcessEnded(toolkit::WebProcessEnd) {}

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
    DesktopHTMLViewerBase::_Close();
    m_peer.reset();
}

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
