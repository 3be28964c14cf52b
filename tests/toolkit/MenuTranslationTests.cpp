/*
 * These table-driven tests check two text translations: MnemonicLabel turns '&'-marked captions
 * into underscore mnemonic labels, and Accelerator turns shortcut text into GTK-style
 * "<Modifier>key" accelerator strings. Every failing case reports its input.
 */
#include "toolkit/gtk/MenuTranslation.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using framework::toolkit::gtk::Accelerator;
using framework::toolkit::gtk::MnemonicLabel;

struct Translation {
    std::string_view given;
    std::string_view expected;
};

// A doubled "&&" gives a literal "&". A literal "_" is doubled so it is not read as a mnemonic.
// Only the first marker counts: "&Save && &Quit" becomes "_Save & Quit". A trailing "&" with no
// letter after it stays as it is.
constexpr Translation kCaptions[] = {
    {.given = "&File", .expected = "_File"},
    {.given = "Cu&t", .expected = "Cu_t"},
    {.given = "Select &All", .expected = "Select _All"},
    {.given = "Save && Quit", .expected = "Save & Quit"},
    {.given = "&Save && &Quit", .expected = "_Save & Quit"},
    {.given = "snake_case", .expected = "snake__case"},
    {.given = "&snake_case", .expected = "_snake__case"},
    {.given = "&_x", .expected = "__x"},
    {.given = "Ends with &", .expected = "Ends with &"},
    {.given = "No mnemonic", .expected = "No mnemonic"},
    {.given = "-", .expected = "-"},
    {.given = "", .expected = ""},
};

TEST(MenuTranslation, CaptionsBecomeMnemonicLabels) {
    for (auto const& [given, expected] : kCaptions)
        EXPECT_EQ(MnemonicLabel(given), expected) << "caption \"" << given << "\"";
}

// Cmd and Ctrl both give <Primary>, modifiers keep their given order, and a repeated modifier
// appears once. Letters are lower-cased, and punctuation keys take names: in "Cmd++" the last "+"
// is the key, giving "plus".
constexpr Translation kShortcuts[] = {
    {.given = "Cmd+Q", .expected = "<Primary>q"},
    {.given = "Cmd+A", .expected = "<Primary>a"},
    {.given = "cmd+z", .expected = "<Primary>z"},
    {.given = "Ctrl+C", .expected = "<Primary>c"},
    {.given = "Cmd+Shift+S", .expected = "<Primary><Shift>s"},
    {.given = "Shift+Cmd+Z", .expected = "<Shift><Primary>z"},
    {.given = "Cmd+Cmd+Q", .expected = "<Primary>q"},
    {.given = "Option+F4", .expected = "<Alt>F4"},
    {.given = "Alt+1", .expected = "<Alt>1"},
    {.given = "F12", .expected = "F12"},
    {.given = "Cmd+Delete", .expected = "<Primary>Delete"},
    {.given = "Cmd+,", .expected = "<Primary>comma"},
    {.given = "Cmd++", .expected = "<Primary>plus"},
    {.given = "Cmd+-", .expected = "<Primary>minus"},
    // No accelerator: empty, a modifier without a key, unknown names, keys that are not one key.
    {.given = "", .expected = ""},
    {.given = "Cmd+", .expected = ""},
    {.given = "+Q", .expected = ""},
    {.given = "Hyper+Q", .expected = ""},
    {.given = "Cmd+QQ", .expected = ""},
    {.given = "Cmd+F0", .expected = ""},
    {.given = "Cmd+F25", .expected = ""},
    {.given = "Cmd+F01", .expected = ""},
    {.given = "Cmd+é", .expected = ""},
};

TEST(MenuTranslation, ShortcutsBecomeAccelerators) {
    for (auto const& [given, expected] : kShortcuts)
        EXPECT_EQ(Accelerator(given), expected) << "shortcut \"" << given << "\"";
}

} // namespace
