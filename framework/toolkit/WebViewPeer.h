#pragma once

#include "toolkit/ControlPeer.h"

#include <memory>
#include <string>
#include <string_view>

namespace framework::toolkit {

// Why the process that drew a web view's page ended.
enum class WebProcessEnd {
    Crashed,
    // It went past the memory limit that bounds each web process.
    MemoryLimit,
    // It gave no answer for too long and was ended.
    Unresponsive,
};

// What a native web view reports to the framework beyond what every control reports, on the main thread.
// None may raise (see ToolkitClient).
class WebViewPeerClient {
public:
    // The page's web process ended: the view shows nothing live until a page is loaded again.
    virtual void PeerWebProcessEnded(WebProcessEnd why) = 0;

protected:
    ~WebViewPeerClient() = default;
};

// Page source handed on without a copy: the peer keeps a hold on it for as long as the engine reads it.
using PageBytes = std::shared_ptr<std::string const>;

// A native web view. It keeps its page: at top level it shows nothing but the address LoadHTML gave it
// (fragments and the page's own frames aside), takes nothing dropped on it, and answers the page's script
// dialogs at once with nothing shown. Its web process is watched from each LoadHTML on, with nobody at the
// screen too: an end the view did not ask for, or a process that stops answering, reaches the client.
class WebViewPeer : public ControlPeer {
public:
    // Shows `html` as the page, byte for byte (the engine detects the encoding). The page's address is of
    // the run's own scheme, named after the absolute path `basePath` ("": no base), and the engine is
    // answered there with `html` and nothing else: relative references find nothing, the base file's folder
    // included, and every reload shows `html` again, never the base file. The view keeps `html` while it
    // lives. A null `html` shows an empty page.
    virtual void LoadHTML(PageBytes html, std::string_view basePath) = 0;
};

} // namespace framework::toolkit
