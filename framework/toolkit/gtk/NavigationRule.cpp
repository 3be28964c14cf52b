/*
 * Compares web addresses by parsing them with GLib's GUri into scheme, host, path and query. The
 * fragment is left out, so two addresses that differ only in their fragment compare equal. An
 * address GLib cannot parse yields no parts and matches nothing, itself included.
 */
#include "toolkit/gtk/NavigationRule.h"

#include "toolkit/gtk/GlibPtr.h"

#include <optional>
#include <string>

namespace framework::toolkit::gtk {

namespace {

struct Parts {
    std::string scheme;
    std::string host;
    std::string path;
    // Optional, so that "page?" (an empty query) and "page" (no query) compare unequal.
    std::optional<std::string> query;
    bool operator==(Parts const&) const = default;
};

// A missing part, such as the host of an about: address, is read as "".
std::string Lower(char const* text) {
    std::string lower = text ? text : "";
    for (auto& c : lower)
        c = static_cast<char>(g_ascii_tolower(c));
    return lower;
}

std::optional<Parts> PartsOf(std::string_view address) {
    std::string const text(address);
    // Encoded as given, so that "%2F" and "/" stay apart as the engine keeps them apart.
    auto const uri = GlibPtr<GUri>::Adopt(g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, nullptr));
    if (!uri)
        return std::nullopt;
    char const* query = g_uri_get_query(uri.get());
    return Parts{.scheme = Lower(g_uri_get_scheme(uri.get())),
                 .host = Lower(g_uri_get_host(uri.get())),
                 .path = g_uri_get_path(uri.get()),
                 .query = query ? std::optional<std::string>(query) : std::nullopt};
}

} // namespace

bool IsPageItself(std::string_view address, std::string_view pageAddress) {
    auto const page = PartsOf(pageAddress);
    auto const other = PartsOf(address);
    // If either address cannot be parsed the result is false, even when the two strings are
    // identical.
    return page && other && *page == *other;
}

bool IsRefusedBeforeResponse(std::string_view address) {
    auto const parts = PartsOf(address);
    // "about:blank" has the path "blank" and is refused; "ABOUT:blank" is refused too, because the
    // scheme is lowered.
    return parts && parts->scheme == "about" && parts->path != "srcdoc";
}

} // namespace framework::toolkit::gtk
