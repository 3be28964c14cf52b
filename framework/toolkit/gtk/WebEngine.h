#pragma once

#include "toolkit/gtk/GlibPtr.h"

#include <webkit/webkit.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace framework::toolkit::gtk {

// The memory limit of each web process, in MiB: the smaller of 2 GiB and a quarter of the machine's
// memory (`physicalBytes`; 0 when unknown, which gives 2 GiB). Never under 64 MiB, which no page fits.
unsigned WebProcessMemoryLimitMiB(std::uint64_t physicalBytes);

// The scheme under which the engine answers each web view with its page from the view's own bytes: a large
// page is loaded from there, so that WebKit makes no copy of it, and every reload, WebKit's or the page's,
// gets the same bytes again. Nothing is registered for it with WebKit's security manager: like any scheme
// WebKit does not know, it is not local (its pages reach no file:// address), not secure and not
// CORS-enabled.
inline constexpr char kPageScheme[] = "dorvo-page";

// The address of a page whose base is the file at the absolute path `basePath` ("": no base, which is
// the root folder's address): one address for each base.
std::string PageAddress(std::string_view basePath);

// From now on `view` is answered with `page`, as text/html whose encoding the engine detects, when it asks
// for PageAddress(basePath), and with an error for every other address of the scheme (relative references
// find nothing). The view holds a reference on `page` until it is served another page or finalized.
void ServePage(WebKitWebView* view, std::string_view basePath, GBytes* page);

// The web engine objects of one run, made together when the engine is first prepared and shared by every
// web view: an ephemeral network session (the program persists nothing: no cookie, cache or local storage
// is written under the user's home) and a web context with the document-viewer cache model whose web
// processes are bounded by WebProcessMemoryLimitMiB, checked every few seconds, and ended by WebKit past
// that limit.
//
// The engine also knows the live web views, so that their web processes end with the program: a page
// busy in a script would otherwise run on for seconds after the program has gone.
class WebEngine {
public:
    WebEngine();
    WebEngine(WebEngine const&) = delete;
    WebEngine& operator=(WebEngine const&) = delete;
    ~WebEngine();

    WebKitNetworkSession* NetworkSession() const { return m_networkSession.get(); }
    WebKitWebContext* Context() const { return m_context.get(); }
    unsigned MemoryLimitMiB() const { return m_memoryLimitMiB; }

    // A web view made with this engine's objects, counted among its live views until it is destroyed.
    WebKitWebView* NewWebView();
    // Ends the web process of every live view at once. The views show nothing live afterwards.
    void EndWebProcesses();

private:
    static void on_view_finalized(gpointer self, GObject* view) noexcept;
    static void on_page_request(WebKitURISchemeRequest* request, gpointer) noexcept;

    unsigned m_memoryLimitMiB;
    GlibPtr<WebKitNetworkSession> m_networkSession;
    GlibPtr<WebKitWebContext> m_context;
    std::vector<WebKitWebView*> m_views;
};

} // namespace framework::toolkit::gtk
