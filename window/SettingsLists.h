/*
 * Each entry table is turned into a fixed-size byte array at compile time by Encode, with its size
 * from EncodedSize, and is then exposed as text through AsText. The static_asserts tie each array
 * to its encoded length and entry count, and _SetProperties is what hands a finished list to the
 * framework for one object.
 */
#pragma once

#include "desktop/DesktopControl.h"
#include "desktop/DesktopTextArea.h"
#include "desktop/DesktopWindow.h"
#include "desktop/SettingsList.h"
#include "runtime/Object.h"

#include <string_view>

// The settings lists of the window and its two controls, built into the program: each is applied with one
// call, as the stored bytes, when the window is built.
namespace dorvo::settings_lists {

using namespace framework::settings;
using framework::DesktopControl;
using framework::DesktopTextArea;
using framework::DesktopWindow;

// Minimum and maximum sizes bound resizing between 64 and 32000 in each direction.
inline constexpr Entry kWindowEntries[] = {
    Integer("Width", 756),
    Integer("Height", 636),
    Integer("MinimumWidth", 64),
    Integer("MinimumHeight", 64),
    Integer("MaximumWidth", 32000),
    Integer("MaximumHeight", 32000),
    Enumeration("Type", DesktopWindow::Types::Document),
    Text("Title", "Dorvo Display"),
    Boolean("HasCloseButton", true),
    Boolean("HasMaximizeButton", true),
    Boolean("HasMinimizeButton", true),
    Boolean("HasFullScreenButton", true),
    Boolean("Resizeable", true),
    Boolean("FullScreen", false), // the window's Opening handler switches full screen on afterwards
    Enumeration("DefaultLocation", DesktopWindow::Locations::MainScreen),
    Boolean("Visible", true),
    Boolean("HasBackgroundColor", false),
};

// The viewer's size of 756 by 636 equals the window's own, so the viewer, placed at 0,0 and locked
// on all four sides, starts by covering the whole window.
inline constexpr Entry kViewerEntries[] = {
    Text("Name", "HTMLViewer1"), Integer("Index", DesktopControl::kNoIndex),
    Text("InitialParent", ""),   Integer("Left", 0),
    Integer("Top", 0),           Integer("Width", 756),
    Integer("Height", 636),      Boolean("LockLeft", true),
    Boolean("LockTop", true),    Boolean("LockRight", true),
    Boolean("LockBottom", true), Integer("TabIndex", 0),
    Integer("TabPanelIndex", 0), Boolean("TabStop", true),
    Boolean("Enabled", true),    Text("Tooltip", ""),
    Boolean("Visible", true),    Integer("Renderer", 0),
};

// TabIndex 1 puts the text area after the viewer, whose TabIndex is 0.
inline constexpr Entry kTextAreaEntries[] = {
    Text("Name", "TextArea1"),
    Integer("Index", DesktopControl::kNoIndex),
    Integer("Left", 0),
    Integer("Top", -112), // with its height of 100, wholly above the window's content area
    Integer("Width", 100),
    Integer("Height", 100),
    Boolean("LockLeft", true),
    Boolean("LockTop", true),
    Boolean("LockRight", false),
    Boolean("LockBottom", false),
    Integer("TabIndex", 1),
    Integer("TabPanelIndex", 0),
    Boolean("TabStop", true),
    Boolean("AllowAutoDeactivate", true),
    Boolean("HasBorder", true),
    Boolean("Enabled", true),
    Text("Format", ""),
    Text("Tooltip", ""),
    Boolean("HideSelection", true),
    Double("LineHeight", 0.0),
    Double("LineSpacing", 1.0),
    Boolean("Multiline", true),
    Boolean("HasHorizontalScrollbar", false),
    Boolean("HasVerticalScrollbar", true),
    Boolean("AllowStyledText", true),
    Boolean("Transparent", false),
    Boolean("AllowFocusRing", true),
    Boolean("Visible", true),
    Boolean("Bold", false),
    Boolean("Italic", false),
    Text("FontName", "System"),
    Single("FontSize", 0.0f),
    Enumeration("FontUnit", framework::FontUnits::Default),
    Boolean("Underline", false),
    Text("Text", "<p>Hello</p>"),
    Boolean("AllowTabs", false),
    Enumeration("TextAlignment", framework::TextAlignments::Default),
    Boolean("AllowSpellChecking", true),
    Integer("MaximumCharactersAllowed", 0),
    Text("ValidationMask", ""),
    Boolean("ReadOnly", false),
    Enumeration("UnicodeMode", DesktopTextArea::UnicodeModes::Characters),
};

// EncodedSize is evaluated first as a constant, so Encode can return an array of exactly that
// length.
inline constexpr auto kWindowBytes = Encode<EncodedSize(kWindowEntries)>(kWindowEntries);
inline constexpr auto kViewerBytes = Encode<EncodedSize(kViewerEntries)>(kViewerEntries);
inline constexpr auto kTextAreaBytes = Encode<EncodedSize(kTextAreaEntries)>(kTextAreaEntries);
// Any edit that changes an entry count or an encoded length, such as a longer Text value, stops
// the build here until both numbers are updated.
static_assert(kWindowBytes.size() == 303 && std::size(kWindowEntries) == 17);
static_assert(kViewerBytes.size() == 243 && std::size(kViewerEntries) == 18);
static_assert(kTextAreaBytes.size() == 629 && std::size(kTextAreaEntries) == 42);

// The views point into inline constexpr arrays with static storage, so they stay valid for the
// whole program.
inline constexpr std::string_view kWindowList = AsText(kWindowBytes);
inline constexpr std::string_view kViewerList = AsText(kViewerBytes);
inline constexpr std::string_view kTextAreaList = AsText(kTextAreaBytes);

} // namespace dorvo::settings_lists

namespace dorvo {

// Hands `list` to the framework's mass property setter for `target`, unchanged, in one call.
void _SetProperties(framework::Object* target, std::string_view list);

} // namespace dorvo
