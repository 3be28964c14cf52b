/*
 * Checks ContextMenuChoiceFor, which decides whether each WebKit context-menu action is kept or
 * dropped, against a table that lists one choice for every stock action in WebKit's enum order,
 * plus the custom action. The static_assert ties the table's length to the last stock action, so a
 * longer enum stops the build. The first test checks that each stock row sits at its own enum
 * value and that the rule agrees with its choice. The second checks that values outside the table
 * fall to Drop.
 */
#include "toolkit/gtk/ContextMenuRule.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

using framework::toolkit::gtk::ContextMenuChoice;
using framework::toolkit::gtk::ContextMenuChoiceFor;

// Short names, to keep the table's rows on one line.
constexpr auto Keep = ContextMenuChoice::Keep;
constexpr auto Drop = ContextMenuChoice::Drop;

// One row of the table: an action and the choice the rule must give it.
struct Rule {
    WebKitContextMenuAction action;
    ContextMenuChoice choice;
};

// Every stock action WebKit has, in its order, and the custom one.
constexpr Rule kRules[] = {
    {WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, Drop},
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW, Drop},
    {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK, Drop},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW, Drop},
    {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK, Drop},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW, Drop},
    {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, Drop},
    {WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD, Drop},
    {WEBKIT_CONTEXT_MENU_ACTION_STOP, Drop},
    {WEBKIT_CONTEXT_MENU_ACTION_RELOAD, Drop},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_CUT, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_PASTE, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_DELETE, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_UNICODE, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_FONT_MENU, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_BOLD, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_ITALIC, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_UNDERLINE, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_OUTLINE, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT, Drop},
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW, Drop},
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW, Drop},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_VIDEO_LINK_TO_CLIPBOARD, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_AUDIO_LINK_TO_CLIPBOARD, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_CONTROLS, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_LOOP, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_ENTER_VIDEO_FULLSCREEN, Drop},
    {WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PLAY, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PAUSE, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_MEDIA_MUTE, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK, Drop},
    {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK, Drop},
    {WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT, Keep},
    {WEBKIT_CONTEXT_MENU_ACTION_CUSTOM, Drop},
};
// The table holds every stock action: a new one in WebKit's headers makes this fail until it is judged.
static_assert(std::size(kRules) == WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT + 2);

// CUSTOM is exempt from the position check, since it is the one row not placed by its enum value.
TEST(ContextMenuRule, KeepsWhatActsOnThePageAndDropsNavigationWindowsAndDownloads) {
    for (std::size_t i = 0; i < std::size(kRules); ++i) {
        auto const& [action, choice] = kRules[i];
        if (action != WEBKIT_CONTEXT_MENU_ACTION_CUSTOM) {
            // Row i must hold the action whose value is i; for example, row 4 holds
            // COPY_LINK_TO_CLIPBOARD. ASSERT stops at the first misplaced row.
            ASSERT_EQ(static_cast<std::size_t>(action), i) << "the table follows WebKit's order";
        }
        // The failure message streams the action's numeric value.
        EXPECT_EQ(ContextMenuChoiceFor(action), choice) << "stock action " << action;
    }
}

// Covers one past the last stock action, a value far outside the enum, and one past CUSTOM: none
// of them has a row, and each must be dropped.
TEST(ContextMenuRule, DropsActionsItDoesNotKnow) {
    for (int unknown :
         {WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT + 1, 999, WEBKIT_CONTEXT_MENU_ACTION_CUSTOM + 1})
        EXPECT_EQ(ContextMenuChoiceFor(static_cast<WebKitContextMenuAction>(unknown)), Drop) << unknown;
}

} // namespace
