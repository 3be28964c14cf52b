#pragma once

#include <webkit/webkit.h>

// Which of the web engine's own context-menu entries the page's context menu keeps. A pure rule over
// WebKit's stock actions, so that it can be tested as a table.
namespace framework::toolkit::gtk {

enum class ContextMenuChoice {
    Keep,
    Drop,
};

// Keeps what acts on the page where it is: the clipboard and selection (copy, cut, paste, delete, select
// all, copying a link's, image's or media's address or an image itself), spelling, input methods, emoji,
// text styles and the media element's own controls. Drops navigation (open link, back, forward, stop,
// reload), everything that opens a window, goes full screen or downloads, the inspector, and actions this
// rule does not know (an application's custom entries, or ones a later WebKit adds). Separators
// (NO_ACTION) are kept; the menu tidies them.
ContextMenuChoice ContextMenuChoiceFor(WebKitContextMenuAction action);

} // namespace framework::toolkit::gtk
