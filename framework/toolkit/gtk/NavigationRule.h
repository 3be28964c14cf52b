#pragma once

#include <string_view>

namespace framework::toolkit::gtk {

// The display keeps its page: at top level a web view may go only to its page's own address. Another
// fragment of it stays on the page (the engine scrolls, or the page's script follows it); anything else,
// another path, query, host or scheme, or an address that cannot be read, would leave the page.
//
// Whether `address` is the page at `pageAddress`, fragments aside. Scheme and host are compared without
// regard to case, the path and query as the engine would send them.
bool IsPageItself(std::string_view address, std::string_view pageAddress);

// Whether a navigation to `address` must be refused before it starts, in a frame too: the engine makes the
// document of an about: address by itself, without a response that could be refused at top level. A
// frame's own document (about:srcdoc) is left to the engine.
bool IsRefusedBeforeResponse(std::string_view address);

} // namespace framework::toolkit::gtk
