#include "toolkit/gtk/WebEngine.h"

#include <unistd.h>

#include <algorithm>

namespace framework::toolkit::gtk {

namespace {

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

GObjectPtr<WebKitWebContext> NewContext(unsigned memoryLimitMiB) {
    auto* settings = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(settings, memoryLimitMiB);
    webkit_memory_pressure_settings_set_poll_interval(settings, kMemoryPollSeconds);
    webkit_memory_pressure_settings_set_kill_threshold(settings, kKillFractionOfLimit);
    auto context = GObjectPtr<WebKitWebContext>::Adopt(WEBKIT_WEB_CONTEXT(
        g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", settings, nullptr)));
    webkit_memory_pressure_settings_free(settings);
    webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    return context;
}

} // namespace

unsigned WebProcessMemoryLimitMiB(std::uint64_t physicalBytes) {
    if (physicalBytes == 0)
        return kLargestLimitMiB;
    auto const quarter = physicalBytes / 4 / kMiB;
    return static_cast<unsigned>(std::clamp<std::uint64_t>(quarter, kSmallestLimitMiB, kLargestLimitMiB));
}

WebEngine::WebEngine()
    : m_memoryLimitMiB(WebProcessMemoryLimitMiB(PhysicalMemoryBytes()))
    , m_networkSession(GObjectPtr<WebKitNetworkSession>::Adopt(webkit_network_session_new_ephemeral()))
    , m_context(NewContext(m_memoryLimitMiB)) {}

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

} // namespace framework::toolkit::gtk
