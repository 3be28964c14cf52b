#pragma once

#include <string>
#include <vector>

namespace framework::toolkit {

// A snapshot of a framework menu tree, handed to the toolkit whenever a menu bar is installed or changes.
// Captions and shortcuts are the framework's texts unchanged ("&File", "Cmd+Q"); the toolkit translates
// them into its own mnemonics and accelerators.
struct MenuModel {
    std::string name;    // the item's Name: the command the toolkit reports when the item is chosen
    std::string caption; // "-" marks a separator
    std::string shortcut;
    bool enabled{true};
    bool visible{true};
    bool quits{false}; // the quit item: the toolkit may place it as its platform expects
    std::vector<MenuModel> children;

    bool IsSeparator() const { return caption == "-"; }
};

} // namespace framework::toolkit
