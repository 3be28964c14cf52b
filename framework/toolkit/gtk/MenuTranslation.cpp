/*
 * Translates the framework's menu texts into GTK's forms. MnemonicLabel rewrites '&' markers as
 * GTK's '_' markup, and Accelerator turns "Mod+Mod+Key" text into a GTK accelerator string.
 * Accelerator works from two tables, one of modifiers and one of named keys, matched without
 * regard to case through Lookup. KeyName handles single letters, digits and function keys before
 * it falls back to the key table.
 */
#include "toolkit/gtk/MenuTranslation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <span>
#include <string>

namespace framework::toolkit::gtk {

namespace {

struct NameMapping {
    std::string_view framework;
    std::string_view gtk;
};

// Several framework names map to one GTK modifier, and Accelerator writes each GTK modifier only
// once, so "Cmd+Ctrl+S" gives "<Primary>s".
constexpr NameMapping kModifiers[] = {
    {.framework = "cmd", .gtk = "<Primary>"},  {.framework = "command", .gtk = "<Primary>"},
    {.framework = "ctrl", .gtk = "<Primary>"}, {.framework = "control", .gtk = "<Primary>"},
    {.framework = "shift", .gtk = "<Shift>"},  {.framework = "alt", .gtk = "<Alt>"},
    {.framework = "option", .gtk = "<Alt>"},   {.framework = "opt", .gtk = "<Alt>"},
};
static_assert(std::size(kModifiers) == 8);

// Named keys and punctuation, by the framework's name (compared without letter case) and GDK's key name.
constexpr NameMapping kKeys[] = {
    {.framework = "delete", .gtk = "Delete"},
    {.framework = "del", .gtk = "Delete"},
    {.framework = "backspace", .gtk = "BackSpace"},
    {.framework = "esc", .gtk = "Escape"},
    {.framework = "escape", .gtk = "Escape"},
    {.framework = "return", .gtk = "Return"},
    {.framework = "enter", .gtk = "Return"},
    {.framework = "tab", .gtk = "Tab"},
    {.framework = "space", .gtk = "space"},
    {.framework = "home", .gtk = "Home"},
    {.framework = "end", .gtk = "End"},
    {.framework = "pageup", .gtk = "Page_Up"},
    {.framework = "pagedown", .gtk = "Page_Down"},
    {.framework = "left", .gtk = "Left"},
    {.framework = "right", .gtk = "Right"},
    {.framework = "up", .gtk = "Up"},
    {.framework = "down", .gtk = "Down"},
    {.framework = ",", .gtk = "comma"},
    {.framework = ".", .gtk = "period"},
    {.framework = "/", .gtk = "slash"},
    {.framework = ";", .gtk = "semicolon"},
    {.framework = "=", .gtk = "equal"},
    {.framework = "-", .gtk = "minus"},
    {.framework = "[", .gtk = "bracketleft"},
    {.framework = "]", .gtk = "bracketright"},
    {.framework = "'", .gtk = "apostrophe"},
    {.framework = "`", .gtk = "grave"},
    {.framework = "\\", .gtk = "backslash"},
};
static_assert(std::size(kKeys) == 28);

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::ranges::transform(lowered, lowered.begin(), [](unsigned char c) { return std::tolower(c); });
    return lowered;
}

// Only the looked-up name is lowered, so the table's framework names must be written in lower case
// to match; the punctuation entries have no case.
std::optional<std::string_view> Lookup(std::span<NameMapping const> table, std::string_view name) {
    auto lowered = Lowered(name);
    for (auto const& entry : table) {
        if (entry.framework == lowered)
            return entry.gtk;
    }
    return std::nullopt;
}

std::optional<std::string> KeyName(std::string_view key) {
    // A letter is lowered, so "Cmd+Q" and "Cmd+q" both give "<Primary>q"; a digit passes through
    // unchanged.
    if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0])))
        return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(key[0]))));
    // Function keys are 'F' or 'f' followed by one or two digits. "F7" gives "F7", "F01" is
    // refused by the leading-zero test and "F25" by the range. With at most two digits, stoi
    // cannot overflow here.
    if (key.size() >= 2 && key.size() <= 3 && (key[0] == 'F' || key[0] == 'f') &&
        std::ranges::all_of(key.substr(1), [](unsigned char c) { return std::isdigit(c); })) {
        int number = std::stoi(std::string(key.substr(1)));
        if (number >= 1 && number <= 24 && key[1] != '0')
            return "F" + std::to_string(number);
        return std::nullopt;
    }
    // Anything else goes to the key table: "PageUp" gives "Page_Up" and "," gives "comma".
    if (auto named = Lookup(kKeys, key))
        return std::string(*named);
    return std::nullopt;
}

} // namespace

std::string MnemonicLabel(std::string_view caption) {
    std::string label;
    bool mnemonicGiven = false;
    // The caption is walked once. Only the first single '&' becomes '_'; later single '&'s write
    // nothing, and the character after each one is copied on the next step.
    for (std::size_t i = 0; i < caption.size(); ++i) {
        char c = caption[i];
        if (c == '_') {
            label += "__";
        } else if (c != '&') {
            label += c;
        } else if (i + 1 == caption.size()) {
            label += '&';
        } else if (caption[i + 1] == '&') {
            label += '&';
            ++i;
        } else if (!mnemonicGiven) {
            // The next character is the mnemonic; an underscore there is escaped like any other.
            mnemonicGiven = true;
            // "&_x" gives "__x": the underscore is escaped on the next step, so it shows as a
            // literal underscore and the label has no mnemonic.
            if (caption[i + 1] != '_')
                label += '_';
        }
    }
    return label;
}

std::string Accelerator(std::string_view shortcut) {
    if (shortcut.empty())
        return {};
    std::string modifiers;
    std::string_view rest = shortcut;
    // A "+" that ends the text is the key itself ("Cmd++"), never a separator.
    for (auto plus = rest.find('+'); plus != std::string_view::npos && plus + 1 < rest.size();
         plus = rest.find('+')) {
        auto modifier = Lookup(kModifiers, rest.substr(0, plus));
        // One unknown modifier empties the whole shortcut; "Hyper+K" gives "".
        if (!modifier)
            return {};
        if (modifiers.find(*modifier) == std::string::npos)
            modifiers += *modifier;
        rest = rest.substr(plus + 1);
    }
    // "Cmd++" gives "<Primary>plus". "Cmd+", whose only '+' is last, never enters the loop, and
    // KeyName then finds no key named "Cmd+", so it gives "".
    if (rest == "+")
        return modifiers + "plus";
    auto key = KeyName(rest);
    if (!key)
        return {};
    return modifiers + *key;
}

} // namespace framework::toolkit::gtk
