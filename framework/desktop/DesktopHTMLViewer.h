#pragma once

#include "desktop/DesktopHTMLViewerBase.h"
#include "desktop/RecoveryPause.h"
#include "runtime/SharedText.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WebViewPeer.h"

#include <memory>
#include <string>

namespace framework {

class FolderItem;

// An HTML viewer on the platform's web engine. The engine keeps its default security settings: a page
// loaded from source may not read local files.
//
// The viewer supervises the engine's web process. When it ends (a crash, the memory limit, no answer), the
// viewer tells the operator in one line what happened and when the page comes back, and after a pause
// (RecoveryPause: 1 s, doubling up to 60 s while the web process keeps failing, that is, ends again less
// than a minute after the page was last shown) shows its kept page again. Closing the viewer cancels a
// pending return of the page.
class DesktopHTMLViewer final : public DesktopHTMLViewerBase, private toolkit::WebViewPeerClient {
public:
    DesktopHTMLViewer() = default;
    ~DesktopHTMLViewer() override;

    // Shows `source` as the page, byte for byte. The page's address is of the run's own scheme, named after
    // `baseFile` (nil, or an item that stands for nothing: no base), and is answered with the kept text and
    // nothing else, so relative references in the page find nothing, the base file's folder included. The
    // viewer keeps the text, shared with the caller, and is the only source of what it shows: whatever would
    // show the page again loads this text again, never the base file. The viewer must have its native side:
    // before Constructor and after its window closed it raises NilObjectException.
    void LoadPage(SharedText source, Ref<FolderItem> const& baseFile);

    // The viewer's built-in edit actions. Each does nothing and answers false, that is, leaves the
    // command to the framework, which then has the web engine carry it out.
    bool _EditClear_Action();
    bool _EditCopy_Action();
    bool _EditCut_Action();
    bool _EditPaste_Action();
    bool _EditSelectAll_Action();

    void _Close() override;

    static ClassRecord& Record();

protected:
    toolkit::ControlPeer* Peer() const override { return m_peer.get(); }
    void MakeNativeSide() override;

private:
    void PeerWebProcessEnded(toolkit::WebProcessEnd why) override;
    // Shows the kept page now, in place of any pending return, and starts its good spell.
    void ShowPageFromNow();
    void ScheduleReturnOfPage(toolkit::WebProcessEnd why);

    std::unique_ptr<toolkit::WebViewPeer> m_peer;
    SharedText m_page;
    std::string m_basePath;
    RecoveryPause m_pause;
    // Pending while the page waits to be shown again after its web process ended.
    std::unique_ptr<toolkit::Timer> m_pageReturn;
    // Pending while the page has been up for less than RecoveryPause::kGoodSpell.
    std::unique_ptr<toolkit::Timer> m_goodSpell;
};

} // namespace framework
