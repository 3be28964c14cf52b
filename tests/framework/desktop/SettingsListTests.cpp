/*
 * Tests the settings-list format and how it is applied. Encode and EncodedSize turn Entry values
 * into bytes. ApplySettingsList reads those bytes back, resolves each entry's name against the
 * target's class chain and hands the value to that property's setter. The encoder cases pin each
 * value type's width against hand-written bytes, and the property tables are checked for
 * case-insensitive lookup on the nearest class. Application is checked on text areas and windows,
 * including errors that name the entry and its offset, a nil target, an armed fail point and
 * enumeration codes outside their range.
 */
#include "DesktopTestSupport.h"
#include "desktop/FailPoints.h"
#include "desktop/MassPropertySetter.h"
#include "desktop/SettingsList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace desktop_tests {
namespace {

using namespace framework::settings;
using SettingsListTest = DesktopRun;

// Builds a string byte by byte from int values, so zero and high bytes can be written inline; each
// value is cast to char.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string text;
    for (int byte : bytes)
        text += static_cast<char>(byte);
    return text;
}

template <std::size_t Size>
std::string Encoded(Entry const (&entries)[Size]) {
    // The size is given at compile time in real lists; here the largest test entry fits in 64 bytes.
    constexpr std::size_t kRoom = 64;
    // Encode fills a fixed buffer of kRoom bytes; EncodedSize says how many of them the entries
    // used, and only those are kept.
    auto const bytes = Encode<kRoom>(std::span<Entry const>(entries));
    return std::string(bytes.data(), EncodedSize(std::span<Entry const>(entries)));
}

// Each value type against bytes written out by hand.
TEST(SettingsListEncoder, EncodesEachValueTypeAsItsDeclaredWidth) {
    struct Case {
        char const* what;
        Entry entry;
        std::string bytes;
    };
    // Each entry is its name, one space and then the value. Integer, Enumeration and Double take
    // eight bytes, Enumeration8 and Boolean one, Single four. Text takes four bytes of count
    // followed by the text, so "Title" with "Dorvo" is 5 + 1 + 4 + 5 = 15 bytes.
    Case const cases[] = {
        {"a positive integer", Integer("Width", 756), "Width " + Bytes({0xF4, 0x02, 0, 0, 0, 0, 0, 0})},
        {"a negative integer, sign-extended", Integer("Top", -112),
         "Top " + Bytes({0x90, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"the lowest 32-bit integer", Integer("Index", -2147483648LL),
         "Index " + Bytes({0x00, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"an eight-byte enumeration", Enumeration("Type", 2), "Type " + Bytes({2, 0, 0, 0, 0, 0, 0, 0})},
        {"a one-byte enumeration", Enumeration8("FontUnit", 0), "FontUnit " + Bytes({0})},
        {"true", Boolean("Visible", true), "Visible " + Bytes({1})},
        {"false", Boolean("FullScreen", false), "FullScreen " + Bytes({0})},
        {"a double, 1.0", Double("LineSpacing", 1.0), "LineSpacing " + Bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
        {"a single of four bytes", Single("FontSize", 1.0f), "FontSize " + Bytes({0, 0, 0x80, 0x3F})},
        {"a text", Text("Title", "Dorvo"), "Title " + Bytes({5, 0, 0, 0}) + "Dorvo"},
        {"the empty text, four zero bytes", Text("Tooltip", ""), "Tooltip " + Bytes({0, 0, 0, 0})},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        Entry const entries[] = {c.entry};
        // EncodedSize must match the hand count on its own, without encoding.
        EXPECT_EQ(EncodedSize(entries), c.bytes.size());
        EXPECT_EQ(Encoded(entries), c.bytes);
    }
}

// An entry of the declared type of `property`, with a value its setter takes.
Entry SampleOf(Property const& property) {
    // One sample value per declared type, each one the matching setter takes.
    switch (property.type) {
    case PropertyType::Integer:
        return Integer(property.name, 1);
    case PropertyType::Enumeration64:
        // 2 is a code every eight-byte enumeration of the framework takes (a document window, centred).
        return Enumeration(property.name, 2);
    case PropertyType::Enumeration8:
        return Enumeration8(property.name, 0);
    case PropertyType::Boolean:
        return Boolean(property.name, true);
    case PropertyType::Double:
        return Double(property.name, 1.0);
    case PropertyType::Single:
        return Single(property.name, 1.0f);
    case PropertyType::Text:
        return Text(property.name, "");
    }
    // Reached only for a type value outside the listed cases; it falls back to an empty text.
    return Text(property.name, "");
}

// What the property tables drive: a row's declared type gives the width a list's value is read with and the
// value its setter is handed. Every row of every class in the chains of a window, a text area and an HTML
// viewer takes a value of its declared type through its own setter; a row whose type does not match its
// setter raises. (The program's settings lists drive the same rows with the program's values.)
TEST_F(SettingsListTest, EveryPropertyRowTakesAValueOfItsDeclaredTypeThroughItsSetter) {
    auto window = OpenWindow();
    auto area = NewControl<DesktopTextArea>("Area");
    auto viewer = NewControl<DesktopHTMLViewer>("Viewer");
    Object* const targets[] = {window.get(), area.get(), viewer.get()};
    // Counts every row visited across all three chains.
    std::size_t rows = 0;
    for (auto* target : targets) {
        // Walks from the object's own class up through each Base() until it is null, so inherited
        // rows are applied through the derived object.
        for (auto const* record = &target->GetClass(); record; record = record->Base()) {
            for (auto const& property : record->Properties()) {
                SCOPED_TRACE(std::string(record->Name()) + "." + std::string(property.name));
                // One entry per row, applied alone, so any failure is tied to this row by the
                // trace above.
                Entry const entries[] = {SampleOf(property)};
                constexpr std::size_t kRoom = 64;
                auto const bytes = Encode<kRoom>(std::span<Entry const>(entries));
                EXPECT_NO_THROW(
                    ApplySettingsList(target, {bytes.data(), EncodedSize(std::span<Entry const>(entries))}));
                ++rows;
            }
        }
    }
    // Guards against the loops passing with nothing checked, for instance if every Properties()
    // came back empty.
    EXPECT_GT(rows, 50u) << "the chains' tables were not reached";
}

TEST(PropertyTables, NamesResolveOnTheNearestClassLetterCaseAside) {
    auto const& area = DesktopTextArea::Record();
    // Different capitalizations resolve to the same row, and the row keeps its declared spelling
    // "MultiLine".
    EXPECT_EQ(area.FindProperty("Multiline"), area.FindProperty("MultiLine"));
    ASSERT_TRUE(area.FindProperty("Multiline"));
    EXPECT_EQ(area.FindProperty("Multiline")->name, "MultiLine");
    // Rows not on DesktopTextArea are found on its bases, and the pointer points into the defining
    // class's own table, at index 0 in these cases.
    EXPECT_EQ(area.FindProperty("allowspellchecking"), &DesktopTextControl::Record().Properties()[0]);
    EXPECT_EQ(area.FindProperty("Name"), &DesktopControl::Record().Properties()[0]);
    EXPECT_EQ(DesktopHTMLViewer::Record().FindProperty("Renderer"),
              &DesktopHTMLViewerBase::Record().Properties()[0]);
    // Lookup goes up the chain only, never across to a sibling class.
    EXPECT_FALSE(DesktopHTMLViewer::Record().FindProperty("FontName"))
        << "a text area's property, not a viewer's";
}

TEST_F(SettingsListTest, AppliesEveryValueTypeToTheTargetsClassChainWithoutCopyingTheBytes) {
    // A text that is not valid UTF-8 passes unchanged.
    std::string const oddText = Bytes({'<', 0xFF, 0xFE, 0x00, '>'});
    // Names come in mixed case and table spelling ("Multiline", "TabStop") and cover every value
    // type, including the lowest 32-bit integer and a negative top. The odd text holds a zero
    // byte, so the count, not a terminator, ends it.
    Entry const entries[] = {
        Text("Name", "Area"),      Integer("Index", -2147483648LL),     Integer("Top", -112),
        Boolean("TabStop", false), Boolean("Multiline", false),         Double("LineSpacing", 1.5),
        Single("FontSize", 12.5f), Enumeration8("FontUnit", 2),         Enumeration("TextAlignment", 3),
        Text("Text", oddText),     Boolean("AllowSpellChecking", true),
    };
    // A larger buffer than 64 bytes, since eleven entries need more room.
    constexpr std::size_t kRoom = 256;
    auto const bytes = Encode<kRoom>(std::span<Entry const>(entries));
    std::string_view const list(bytes.data(), EncodedSize(std::span<Entry const>(entries)));

    auto area = NewControl<DesktopTextArea>("Before");
    ApplySettingsList(area.get(), list);
    EXPECT_EQ(area->Name(), "Area");
    EXPECT_EQ(area->Index(), -2147483648LL);
    EXPECT_EQ(area->Top(), -112);
    EXPECT_FALSE(area->AllowTabStop());
    EXPECT_FALSE(area->MultiLine());
    EXPECT_EQ(area->LineSpacing(), 1.5);
    EXPECT_EQ(area->FontSize(), 12.5f);
    // Codes 2 and 3 read back as these named values through the setters.
    EXPECT_EQ(area->FontUnit(), FontUnits::Point);
    EXPECT_EQ(area->TextAlignment(), TextAlignments::Right);
    EXPECT_EQ(area->Text(), oddText);
    EXPECT_TRUE(area->AllowSpellChecking());
    // Applying through the setters also reaches the recorded native text view.
    auto& native = *Toolkit().TextViews().at(0);
    EXPECT_EQ(native.text, oddText) << "and the native view was told";
    EXPECT_EQ(native.frame.top, -112);
    EXPECT_TRUE(native.spellChecking);
}

TEST_F(SettingsListTest, AppliesAWindowsListThroughItsOwnSetters) {
    // "width" in lower case still finds the property.
    Entry const entries[] = {Integer("width", 640), Enumeration("Type", 2), Text("Title", "Listed"),
                             Enumeration("DefaultLocation", 0), Boolean("HasBackgroundColor", true)};
    constexpr std::size_t kRoom = 256;
    auto const bytes = Encode<kRoom>(std::span<Entry const>(entries));
    auto window = OpenWindow();
    ApplySettingsList(window.get(), {bytes.data(), EncodedSize(std::span<Entry const>(entries))});
    EXPECT_EQ(window->Width(), 640);
    EXPECT_EQ(window->Title(), "Listed");
    EXPECT_EQ(window->DefaultLocation(), DesktopWindow::Locations::Default);
    EXPECT_TRUE(window->HasBackgroundColor());
    // The title also reached the recorded native window.
    EXPECT_EQ(Toolkit().Windows().at(0)->title, "Listed");
}

// A list that names no property of the target, or ends inside an entry, raises, naming the property and the
// offset of the entry; the entries before it took effect, and nothing after it was read.
TEST_F(SettingsListTest, AMalformedListRaisesNamingThePropertyAndTheOffset) {
    std::string const good = "Width " + Bytes({100, 0, 0, 0, 0, 0, 0, 0}); // 14 bytes, the entry at 0
    std::string const after = "Height " + Bytes({50, 0, 0, 0, 0, 0, 0, 0});
    struct Case {
        char const* what;
        std::string bad;           // the entry at offset 14
        bool followed;             // whether a good entry follows it
        std::string_view property; // as the message names it
        std::string_view problem;
    };
    Case const cases[] = {
        {"an unknown name", "Colour " + Bytes({1}), true, "Colour",
         "names no property of TestWindow.TestWindow"},
        {"a name of another class", "FontName " + Bytes({0, 0, 0, 0}), true, "FontName", "names no property"},
        {"an entry without a name", " " + Bytes({1}), true, "", "has no name"},
        {"a boolean that is neither 0 nor 1", "Visible " + Bytes({2}), true, "Visible",
         "where a boolean (0 or 1) belongs"},
        {"the end inside the name", "Heig", false, "Heig", "ends inside the name"},
        {"the end before the value", "Height ", false, "Height", "ends before the value"},
        {"the end inside a number", "Height " + Bytes({1, 2, 3}), false, "Height", "ends inside the value"},
        {"the end inside a text's count", "Title " + Bytes({4, 0}), false, "Title",
         "ends inside the text's byte count"},
        {"the end inside a text", "Title " + Bytes({4, 0, 0, 0}) + "ab", false, "Title",
         "ends inside the text"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        auto window = NewWindow();
        // The bad entry always starts at offset 14, right after the good one; in the cases where
        // the list ends inside it, nothing follows.
        std::string const list = good + c.bad + (c.followed ? after : "");
        try {
            ApplySettingsList(window.get(), list);
            ADD_FAILURE() << "no exception";
        } catch (InvalidArgumentException const& raised) {
            std::string const expected = "The entry \"" + std::string(c.property) + "\" at byte offset 14";
            // rfind with start 0 returns 0 only when the message begins with the expected prefix.
            EXPECT_EQ(raised.Message().rfind(expected, 0), 0u) << raised.Message();
            // The problem text may appear anywhere after that prefix.
            EXPECT_NE(raised.Message().find(c.problem), std::string::npos) << raised.Message();
        }
        // Width 100 is the good entry's value, and Height still at 300 shows the entry after the
        // bad one was never applied.
        EXPECT_EQ(window->Width(), 100) << "the entry before it took effect";
        EXPECT_EQ(window->Height(), 300) << "nothing after it was read";
        EXPECT_EQ(window->Title(), "");
    }
}

TEST_F(SettingsListTest, ANilTargetAndAnArmedFailPointRaiseBeforeAnythingIsRead) {
    // A nil target raises even though the list itself could be read.
    EXPECT_THROW(ApplySettingsList(nullptr, "Width "), NilObjectException);
    auto window = NewWindow();
    ScopedFailPoint failing(fail::ApplySettingsList, IOException("refused"));
    // The fail point raises before any entry is applied, so Width keeps the 300 a new window has.
    EXPECT_THROW(ApplySettingsList(window.get(), "Width " + Bytes({1, 0, 0, 0, 0, 0, 0, 0})), IOException);
    EXPECT_EQ(window->Width(), 300);
    // The fail point is still armed here, yet an empty list raises nothing.
    EXPECT_NO_THROW(ApplySettingsList(window.get(), "")) << "an empty list sets nothing";
}

TEST_F(SettingsListTest, ACodeOutsideItsEnumerationIsRefusedBySetter) {
    auto area = NewControl<DesktopTextArea>("Area");
    // 9 is outside TextAlignments, so the setter refuses it and the whole application raises
    // InvalidArgumentException.
    Entry const badAlignment[] = {Enumeration("TextAlignment", 9)};
    auto const bytes = Encode<64>(std::span<Entry const>(badAlignment));
    EXPECT_THROW(ApplySettingsList(area.get(), {bytes.data(), EncodedSize(badAlignment)}),
                 InvalidArgumentException);
    // The setters check their codes when called directly too, both for a code past the range and
    // for a negative one.
    EXPECT_THROW(area->SetFontUnit(static_cast<FontUnits>(5)), InvalidArgumentException);
    EXPECT_THROW(area->SetUnicodeMode(static_cast<DesktopTextArea::UnicodeModes>(-1)),
                 InvalidArgumentException);
    // The refused code left the alignment at its default.
    EXPECT_EQ(area->TextAlignment(), TextAlignments::Default);
}

} // namespace
} // namespace desktop_tests
