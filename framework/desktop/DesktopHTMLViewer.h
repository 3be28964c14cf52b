#pragma once

#include "desktop/DesktopHTMLViewerBase.h"
#include "runtime/SharedText.h"
#include "toolkit/WebViewPeer.h"

#include <memory>
#include <string>

namespace framework {

class FolderItem;

// An HTML viewer on the platform's web engine. The engine keeps its default security settings: a page
// loaded from source may not read local files.
class DesktopHTMLViewer final : public DesktopHTMLViewerBase, private toolkit::WebViewPeerClient {
public:
    DesktopHTMLViewer() = default;
    ~DesktopHTMLViewer() override;

    // Shows `source` as the page, byte for byte; relative references in it resolve against `baseFile` (nil,
    // or an item that stands for nothing: no base). The viewer keeps the text, shared with the caller, and
    // is the only source of what it shows: whatever would show the page again loads this text again, never
    // the base file. The viewer must have its native side: before Constructor and after its window closed
    // it raises NilObjectException.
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
    // Hands the kept page to the engine again.
    void ShowKeptPage();

    std::unique_ptr<toolkit::WebViewPeer> m_peer;
    SharedText m_page;
    std::string m_basePath;
};

} // namespace framework
