#pragma once

#include <string>
#include <string_view>

// How the framework's menu texts become GTK's. Pure functions, without GTK, so that they can be tested
// as tables.
namespace framework::toolkit::gtk {

// "&X" makes X the mnemonic ("Cu&t" → "Cu_t"), "&&" is a literal "&" and "_" is escaped as "__". Only the
// first mnemonic counts: GTK underlines one letter, so later "&" markers are dropped. A lone "&" at the
// end stays as a literal "&".
std::string MnemonicLabel(std::string_view caption);

// "Cmd+Q" → "<Primary>q": "Cmd" (and "Ctrl") is the primary modifier, Ctrl on Linux; "Shift", "Alt" and
// "Option" map to their modifiers; modifier names ignore letter case. The key is a letter (any case, always
// the unshifted key), a digit, F1–F24, one of a few named keys or punctuation marks. An empty text, or one
// that names an unknown modifier or key, gives "": no accelerator.
std::string Accelerator(std::string_view shortcut);

} // namespace framework::toolkit::gtk
