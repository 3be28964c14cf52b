#include "toolkit/gtk/WebEngine.h"

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace framework::toolkit::gtk {

// A boxed type of WebKit's, with no references.
template <>
struct GlibOwnership<WebKitMemoryPressureSettings> {
    static void Release(WebKitMemoryPressureSettings* value) { webkit_memory_pressure_settings_free(value); }
};

namespace {

// The host of every page address; the path after it names the page's base.
constexpr char kPageHost[] = "page";
// Where a view keeps the page it is served (ServedPage).
constexpr char kServedPageKey[] = "dorvo-served-page";

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr unsigned kLargestLimitMiB = 2048;
constexpr unsigned kSmallestLimitMiB = 64;
// How often each web process looks at its own memory use, in seconds.
constexpr double kMemoryPollSeconds = 2.0;
// Past the limit itself WebKit ends the process; below it, WebKit's own thresholds free caches first.
constexpr double kKillFractionOfLimit = 1.0;

std::uint64_t PhysicalMemoryBytes() {
    long const pages = sysconf(_SC_PHYS_PAGES);
    long const pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

GlibPtr<WebKitWebContext> NewContext(unsigned memoryLimitMiB) {
    auto settings = GlibPtr<WebKitMemoryPressureSettings>::Adopt(webkit_memory_pressure_settings_new());
    webkit_memory_pressure_settings_set_memory_limit(settings.get(), memoryLimitMiB);
    webkit_memory_pressure_settings_set_poll_interval(settings.get(), kMemoryPollSeconds);
    webkit_memory_pressure_settings_set_kill_threshold(settings.get(), kKillFractionOfLimit);
    auto context = GlibPtr<WebKitWebContext>::Adopt(WEBKIT_WEB_CONTEXT(
        g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", settings.get(), nullptr)));
    webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    return context;
}

// No base is the root folder, so that every page's address has a path.
std::string PagePath(std::string_view basePath) {
    return basePath.empty() ? std::string("/") : std::string(basePath);
}

struct ServedPage {
    std::string path;
    GlibPtr<GBytes> bytes;
};

// Whether `address` is the page address whose decoded path is `path`: host and path the same, no query
// (a fragment never reaches the engine's request).
bool IsPageAddress(char const* address, std::string const& path) {
    auto const uri = GlibPtr<GUri>::Adopt(g_uri_parse(address, G_URI_FLAGS_NONE, nullptr));
    if (!uri)
        return false;
    char const* host = g_uri_get_host(uri.get());
    return host && std::string_view(host) == kPageHost && path == g_uri_get_path(uri.get()) &&
           !g_uri_get_query(uri.get());
}

void Refuse(WebKitURISchemeRequest* request) {
    auto const error =
        GlibPtr<GError>::Adopt(g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s is not this view's page",
                                           webkit_uri_scheme_request_get_uri(request)));
    webkit_uri_scheme_request_finish_error(request, error.get());
}

} // namespace

std::string PageAddress(std::string_view basePath) {
    auto const path = PagePath(basePath);
    auto const address = GlibPtr<char>::Adopt(
        g_uri_join(G_URI_FLAGS_NONE, kPageScheme, nullptr, kPageHost, -1, path.c_str(), nullptr, nullptr));
    return address.get();
}

void ServePage(WebKitWebView* view, std::string_view basePath, GBytes* page) {
    auto served = std::make_unique<ServedPage>(
        ServedPage{.path = PagePath(basePath), .bytes = GlibPtr<GBytes>::Retain(page)});
    // Replacing the data releases the page served before.
    g_object_set_data_full(G_OBJECT(view), kServedPageKey, served.release(), DeleteHandedOver<ServedPage>);
}

unsigned WebProcessMemoryLimitMiB(std::uint64_t physicalBytes) {
    if (physicalBytes == 0)
        return kLargestLimitMiB;
    auto const quarter = physicalBytes / 4 / kMiB;
    return static_cast<unsigned>(std::clamp<std::uint64_t>(quarter, kSmallestLimitMiB, kLargestLimitMiB));
}

WebEngine::WebEngine()
    : m_memoryLimitMiB(WebProcessMemoryLimitMiB(PhysicalMemoryBytes()))
    , m_networkSession(GlibPtr<WebKitNetworkSession>::Adopt(webkit_network_session_new_ephemeral()))
    , m_context(NewContext(m_memoryLimitMiB)) {
    webkit_web_context_register_uri_scheme(m_context.get(), kPageScheme, on_page_request, nullptr, nullptr);
}

WebEngine::~WebEngine() {
    EndWebProcesses();
    for (auto* view : m_views)
        g_object_weak_unref(G_OBJECT(view), on_view_finalized, this);
}

WebKitWebView* WebEngine::NewWebView() {
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "network-session", m_networkSession.get(),
                                              "web-context", m_context.get(), nullptr));
    g_object_weak_ref(G_OBJECT(view), on_view_finalized, this);
    m_views.push_back(view);
    return view;
}

void WebEngine::EndWebProcesses() {
    // A copy: ending a process reports to the view's owner, which may let the view go.
    auto const views = m_views;
    for (auto* view : views) {
        if (std::find(m_views.begin(), m_views.end(), view) != m_views.end())
            webkit_web_view_terminate_web_process(view);
    }
}

void WebEngine::on_view_finalized(gpointer self, GObject* view) noexcept {
    std::erase(static_cast<WebEngine*>(self)->m_views, reinterpret_cast<WebKitWebView*>(view));
}

void WebEngine::on_page_request(WebKitURISchemeRequest* request, gpointer) noexcept {
    auto* view = webkit_uri_scheme_request_get_web_view(request);
    auto const* served =
        view ? static_cast<ServedPage const*>(g_object_get_data(G_OBJECT(view), kServedPageKey)) : nullptr;
    if (!served || !IsPageAddress(webkit_uri_scheme_request_get_uri(request), served->path)) {
        Refuse(request);
        return;
    }
    // The stream reads the view's own bytes: WebKit's UI process gets no copy of the page to keep. The
    // content type names no charset, so the engine finds the encoding as it would in a file.
    auto stream = GlibPtr<GInputStream>::Adopt(g_memory_input_stream_new_from_bytes(served->bytes.get()));
    webkit_uri_scheme_request_finish(request, stream.get(),
                                     static_cast<gint64>(g_bytes_get_size(served->bytes.get())), "text/html");
}

} // namespace framework::toolkit::gtk
