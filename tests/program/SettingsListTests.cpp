/*
 * Checks the three settings lists kWindowList, kViewerList and kTextAreaList three ways: by
 * parsing them, by their raw bytes, and by applying them to objects. Each list is a run of
 * entries. Each entry is a property name, one space and a value, and nothing separates one entry
 * from the next. The list never writes a value's width: it follows from the declared type of the
 * property the name resolves to on the target class. Read walks a list this way and turns each
 * value into text, so a whole list compares as a vector of ReadEntry. The last test passes the
 * same lists to dorvo::_SetProperties on fresh objects and checks the results through the getters.
 */
#include "ProgramFixture.h"
#include "desktop/DesktopHTMLViewer.h"
#include "desktop/DesktopTextArea.h"
#include "desktop/SettingsList.h"
#include "runtime/Cast.h"
#include "window/SettingsLists.h"
#include "window/Window1.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace framework;
using namespace dorvo::settings_lists;

namespace {

// One entry as a reader finds it: where it starts, the property name and its value written out.
struct ReadEntry {
    // Index of the entry's first name byte within the list, not of its value.
    std::size_t offset;
    std::string name;
    // The value as text: integers and enumerations as decimal numbers, booleans as true or false,
    // floating values in the default stream format, text as its characters.
    std::string value;
    // Defaulted equality compares all three fields, so a whole parsed list can be checked with one
    // EXPECT_EQ on vectors.
    friend bool operator==(ReadEntry const&, ReadEntry const&) = default;
};

// Found by gtest through argument lookup, so a failing comparison prints each entry as offset,
// name and value rather than as raw bytes.
void PrintTo(ReadEntry const& entry, std::ostream* out) {
    *out << entry.offset << " " << entry.name << " = " << entry.value;
}

// Builds `width` bytes starting at `at` into a little-endian unsigned number, lowest byte first.
// Each byte passes through unsigned char so that bytes of 0x80 and above are not sign-extended
// into the high bits. For example, the bytes F4 02 give 0xF4 | 0x02 << 8 = 756, the window's
// Width. Width must not exceed 8; Read checks the end of the list before calling.
std::uint64_t Little(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value |= std::uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    return value;
}

// Reads a list the way the receiving side does: the width of each value comes from the declared type of
// the property that the name denotes on `target`'s classes. Stops at the first entry it cannot read.
std::vector<ReadEntry> Read(std::string_view list, ClassRecord const& target) {
    std::vector<ReadEntry> entries;
    // Always the offset of the next entry's name.
    std::size_t at = 0;
    while (at < list.size()) {
        // The name runs up to the first space. Leftover bytes with no space end the loop quietly,
        // and the check after the loop then reports that reading stopped short.
        auto const space = list.find(' ', at);
        if (space == std::string_view::npos)
            break;
        std::string const name(list.substr(at, space - at));
        auto const* property = target.FindProperty(name);
        // Without a property the value's width is unknown, so nothing after this name can be
        // located.
        if (!property) {
            ADD_FAILURE() << name << " resolves on no class of " << target.Name();
            break;
        }
        std::size_t const valueAt = space + 1;
        std::ostringstream value;
        // Fixed by the type for every kind but Text, whose width is replaced below by four plus
        // the stored count, since the count is part of the value.
        std::size_t width = settings::ValueWidth(property->type);
        // Guards the fixed part of the value; an entry cut off by the end of the list is reported
        // and reading stops.
        if (valueAt + width > list.size()) {
            ADD_FAILURE() << "the list ends inside " << name;
            break;
        }
        // The byte counts read here are the widths the offsets below bear out. Integer and
        // Enumeration64 take 8 bytes, Enumeration8 and Boolean 1, Double 8, Single 4, and Text a
        // four-byte count plus that many bytes.
        switch (property->type) {
        case PropertyType::Integer:
        case PropertyType::Enumeration64:
            // The cast makes negative values read as negative. Top in the text-area list prints
            // -112 rather than a twenty-digit unsigned number.
            value << static_cast<std::int64_t>(Little(list, valueAt, 8));
            break;
        case PropertyType::Enumeration8:
            // Streamed from the unsigned 64-bit result, so the byte appears as a number; streaming
            // it as a char would write a character instead.
            value << Little(list, valueAt, 1);
            break;
        case PropertyType::Boolean:
            // Any nonzero byte reads as true.
            value << (list[valueAt] ? "true" : "false");
            break;
        case PropertyType::Double:
            // The eight bytes are reinterpreted bit for bit as a double; the default stream
            // precision prints 1.0 as "1", as LineSpacing expects.
            value << std::bit_cast<double>(Little(list, valueAt, 8));
            break;
        case PropertyType::Single:
            // Narrowed to 32 bits first, because bit_cast needs a source of the same size as
            // float.
            value << std::bit_cast<float>(static_cast<std::uint32_t>(Little(list, valueAt, 4)));
            break;
        case PropertyType::Text: {
            // Number of text bytes that follow the count. An empty text is only a zero count, as
            // InitialParent and Tooltip show.
            auto const count = Little(list, valueAt, 4);
            width = 4 + count;
            value << list.substr(valueAt + 4, count);
            break;
        }
        }
        entries.push_back({at, name, value.str()});
        // Title at 128 shows the step. Its name and space take 6 bytes, so the value starts at
        // 134. The count's 4 bytes plus 13 characters give width 17, and HasCloseButton starts at
        // 151.
        at = valueAt + width;
    }
    // Catches any early end of the loop, including the break taken when no space remains, which
    // adds no failure of its own.
    EXPECT_EQ(at, list.size()) << "a well-formed list ends exactly at its length";
    return entries;
}

TEST(SettingsLists, TheWindowListReadsBackAsItsSeventeenEntries) {
    // The offsets below must add up to this length. The last entry, HasBackgroundColor at 283, has
    // 19 bytes of name and space plus a 1-byte boolean, ending at 303.
    EXPECT_EQ(kWindowList.size(), 303u);
    // Each offset is the previous one plus name, space and value width. Width at 0 plus 6 plus 8
    // gives Height at 14; Type at 115 plus 5 plus 8 gives Title at 128.
    EXPECT_EQ(Read(kWindowList, dorvo::Window1::Record()), (std::vector<ReadEntry>{
                                                               {0, "Width", "756"},
                                                               {14, "Height", "636"},
                                                               {29, "MinimumWidth", "64"},
                                                               {50, "MinimumHeight", "64"},
                                                               {72, "MaximumWidth", "32000"},
                                                               {93, "MaximumHeight", "32000"},
                                                               {115, "Type", "2"},
                                                               {128, "Title", "Dorvo Display"},
                                                               {151, "HasCloseButton", "true"},
                                                               {167, "HasMaximizeButton", "true"},
                                                               {186, "HasMinimizeButton", "true"},
                                                               {205, "HasFullScreenButton", "true"},
                                                               {226, "Resizeable", "true"},
                                                               {238, "FullScreen", "false"},
                                                               {250, "DefaultLocation", "2"},
                                                               {274, "Visible", "true"},
                                                               {283, "HasBackgroundColor", "false"},
                                                           }));
}

TEST(SettingsLists, TheViewerListReadsBackAsItsEighteenEntries) {
    // Renderer at 226 ends the list: 9 bytes of name and space plus an 8-byte value reach 243.
    EXPECT_EQ(kViewerList.size(), 243u);
    // Index holds the smallest 32-bit integer in an 8-byte value; InitialParent and Tooltip are
    // empty texts taking only their count.
    EXPECT_EQ(Read(kViewerList, DesktopHTMLViewer::Record()), (std::vector<ReadEntry>{
                                                                  {0, "Name", "HTMLViewer1"},
                                                                  {20, "Index", "-2147483648"},
                                                                  {34, "InitialParent", ""},
                                                                  {52, "Left", "0"},
                                                                  {65, "Top", "0"},
                                                                  {77, "Width", "756"},
                                                                  {91, "Height", "636"},
                                                                  {106, "LockLeft", "true"},
                                                                  {116, "LockTop", "true"},
                                                                  {125, "LockRight", "true"},
                                                                  {136, "LockBottom", "true"},
                                                                  {148, "TabIndex", "0"},
                                                                  {165, "TabPanelIndex", "0"},
                                                                  {187, "TabStop", "true"},
                                                                  {196, "Enabled", "true"},
                                                                  {205, "Tooltip", ""},
                                                                  {217, "Visible", "true"},
                                                                  {226, "Renderer", "0"},
                                                              }));
}

TEST(SettingsLists, TheTextAreaListReadsBackAsItsFortyTwoEntries) {
    // UnicodeMode at 609 ends the list: 12 bytes of name and space plus 8 reach 629.
    EXPECT_EQ(kTextAreaList.size(), 629u);
    // FontName at 420 takes 9 bytes of name, a 4-byte count and 6 characters, ending at 439.
    // FontSize there takes 4 bytes, and FontUnit at 452 takes one.
    EXPECT_EQ(Read(kTextAreaList, DesktopTextArea::Record()), (std::vector<ReadEntry>{
                                                                  {0, "Name", "TextArea1"},
                                                                  {18, "Index", "-2147483648"},
                                                                  {32, "Left", "0"},
                                                                  {45, "Top", "-112"},
                                                                  {57, "Width", "100"},
                                                                  {71, "Height", "100"},
                                                                  {86, "LockLeft", "true"},
                                                                  {96, "LockTop", "true"},
                                                                  {105, "LockRight", "false"},
                                                                  {116, "LockBottom", "false"},
                                                                  {128, "TabIndex", "1"},
                                                                  {145, "TabPanelIndex", "0"},
                                                                  {167, "TabStop", "true"},
                                                                  {176, "AllowAutoDeactivate", "true"},
                                                                  {197, "HasBorder", "true"},
                                                                  {208, "Enabled", "true"},
                                                                  {217, "Format", ""},
                                                                  {228, "Tooltip", ""},
                                                                  {240, "HideSelection", "true"},
                                                                  {255, "LineHeight", "0"},
                                                                  {274, "LineSpacing", "1"},
                                                                  {294, "Multiline", "true"},
                                                                  {305, "HasHorizontalScrollbar", "false"},
                                                                  {329, "HasVerticalScrollbar", "true"},
                                                                  {351, "AllowStyledText", "true"},
                                                                  {368, "Transparent", "false"},
                                                                  {381, "AllowFocusRing", "true"},
                                                                  {397, "Visible", "true"},
                                                                  {406, "Bold", "false"},
                                                                  {412, "Italic", "false"},
                                                                  {420, "FontName", "System"},
                                                                  {439, "FontSize", "0"},
                                                                  {452, "FontUnit", "0"},
                                                                  {462, "Underline", "false"},
                                                                  {473, "Text", "<p>Hello</p>"},
                                                                  {494, "AllowTabs", "false"},
                                                                  {505, "TextAlignment", "0"},
                                                                  {527, "AllowSpellChecking", "true"},
                                                                  {547, "MaximumCharactersAllowed", "0"},
                                                                  {580, "ValidationMask", ""},
                                                                  {599, "ReadOnly", "false"},
                                                                  {609, "UnicodeMode", "1"},
                                                              }));
}

// The value encodings, byte for byte, where a reader most easily goes wrong.
TEST(SettingsLists, ValuesAreEncodedByTheirDeclaredTypes) {
    // valueAt holds where the entry's name begins, because each expected byte string starts with
    // the name and its space.
    struct Case {
        std::string_view list;
        std::size_t valueAt;
        std::string_view bytes;
    };
    using namespace std::string_view_literals;
    // The cases spanning two or three entries show one value followed directly by the next name
    // with no separator. The last case shows an empty text as a bare zero count.
    Case const cases[] = {
        {kWindowList, 0, "Width \xF4\x02\x00\x00\x00\x00\x00\x00"sv},
        {kWindowList, 128,
         "Title \x0D\x00\x00\x00"
         "Dorvo Display"sv},
        {kViewerList, 20, "Index \x00\x00\x00\x80\xFF\xFF\xFF\xFF"sv},
        {kViewerList, 34, "InitialParent \x00\x00\x00\x00"sv},
        {kTextAreaList, 45, "Top \x90\xFF\xFF\xFF\xFF\xFF\xFF\xFF"sv},
        {kTextAreaList, 274, "LineSpacing \x00\x00\x00\x00\x00\x00\xF0\x3F"sv},
        {kTextAreaList, 439,
         "FontSize \x00\x00\x00\x00"
         "FontUnit \x00"
         "Underline \x00"sv},
        {kTextAreaList, 580,
         "ValidationMask \x00\x00\x00\x00"
         "ReadOnly"sv},
    };
    // The message is the text before the first space, the entry's name, so a mismatch says which
    // entry broke.
    for (auto const& c : cases)
        EXPECT_EQ(c.list.substr(c.valueAt, c.bytes.size()), c.bytes) << c.bytes.substr(0, c.bytes.find(' '));
}

// Gives the test ProgramRun's set-up and tear-down.
class AppliedSettingsLists : public testing_support::ProgramRun {};

TEST_F(AppliedSettingsLists, SetThePropertiesTheyName) {
    // ClassCast turns the object made through the record into a Window1 so that its getters can be
    // called.
    auto window = ClassCast<dorvo::Window1>(dorvo::Window1::Record().New());
    dorvo::_SetProperties(window.get(), kWindowList);
    EXPECT_EQ(window->Width(), 756);
    EXPECT_EQ(window->Height(), 636);
    EXPECT_EQ(window->MinimumWidth(), 64);
    EXPECT_EQ(window->MaximumHeight(), 32000);
    EXPECT_EQ(window->Title(), "Dorvo Display");
    // Type and DefaultLocation are stored as 2 in the list, as the read test shows, and are
    // expected to come out as these enumerators.
    EXPECT_EQ(window->Type(), DesktopWindow::Types::Document);
    EXPECT_EQ(window->DefaultLocation(), DesktopWindow::Locations::MainScreen);
    EXPECT_TRUE(window->Resizeable());
    EXPECT_TRUE(window->HasFullScreenButton());
    EXPECT_FALSE(window->FullScreen());
    EXPECT_FALSE(window->HasBackgroundColor());

    auto textArea = ClassCast<DesktopTextArea>(DesktopTextArea::Record().New());
    // Starting from false makes the check below show that the list's Multiline entry set the
    // property, rather than a default.
    textArea->SetMultiLine(false);
    dorvo::_SetProperties(textArea.get(), kTextAreaList);
    EXPECT_TRUE(textArea->MultiLine()) << "\"Multiline\" sets MultiLine";
    EXPECT_EQ(textArea->Top(), -112);
    EXPECT_EQ(textArea->Text(), "<p>Hello</p>");
    EXPECT_EQ(textArea->FontName(), "System");
    EXPECT_EQ(textArea->FontUnit(), FontUnits::Default);
    EXPECT_EQ(textArea->LineSpacing(), 1.0);
    EXPECT_EQ(textArea->UnicodeMode(), DesktopTextArea::UnicodeModes::Characters);
    EXPECT_TRUE(textArea->AllowSpellChecking());
    // The list's Index of -2147483648 is expected to arrive as kNoIndex.
    EXPECT_EQ(textArea->Index(), DesktopControl::kNoIndex);

    auto viewer = ClassCast<DesktopHTMLViewer>(DesktopHTMLViewer::Record().New());
    dorvo::_SetProperties(viewer.get(), kViewerList);
    EXPECT_EQ(viewer->Name(), "HTMLViewer1");
    EXPECT_EQ(viewer->Width(), 756);
    EXPECT_TRUE(viewer->LockLeft() && viewer->LockTop() && viewer->LockRight() && viewer->LockBottom());
    EXPECT_TRUE(viewer->AllowTabStop()) << "TabStop sets AllowTabStop";
    // The list stores Renderer as an 8-byte value of 0.
    EXPECT_EQ(viewer->Renderer(), 0);
}

} // namespace
