#pragma once

#include "runtime/Property.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

// A settings list is a window's or control's settings laid end to end: for each entry the property name,
// one space (0x20) and the value, encoded by the property's declared type (runtime/Property.h). No count,
// separator or terminator: the reader knows each width from the property tables. The encoder below turns a
// readable table of entries into the list's bytes when the program is built.
namespace framework::settings {

struct Entry {
    std::string_view name;
    PropertyType type;
    std::int64_t integer{0};
    double real{0};
    std::string_view text{};
};

constexpr Entry Integer(std::string_view name, std::int64_t value) {
    return {name, PropertyType::Integer, value};
}
constexpr Entry Enumeration(std::string_view name, std::int64_t code) {
    return {name, PropertyType::Enumeration64, code};
}
constexpr Entry Enumeration8(std::string_view name, std::uint8_t code) {
    return {name, PropertyType::Enumeration8, code};
}
// An enumeration entry written with the framework's named code (DesktopWindow::Types::Document), not a
// bare number; the code's width follows the enumeration's own.
template <class Code>
requires std::is_enum_v<Code>
constexpr Entry Enumeration(std::string_view name, Code code) {
    if constexpr (sizeof(Code) == 1)
        return Enumeration8(name, static_cast<std::uint8_t>(code));
    else
        return Enumeration(name, static_cast<std::int64_t>(code));
}
constexpr Entry Boolean(std::string_view name, bool value) {
    return {name, PropertyType::Boolean, value ? 1 : 0};
}
constexpr Entry Double(std::string_view name, double value) {
    return {name, PropertyType::Double, 0, value};
}
constexpr Entry Single(std::string_view name, float value) {
    return {name, PropertyType::Single, 0, value};
}
constexpr Entry Text(std::string_view name, std::string_view value) {
    return {name, PropertyType::Text, 0, 0, value};
}

// The width of a value of `type`; a text's is its count's four bytes plus its bytes.
constexpr std::size_t ValueWidth(PropertyType type, std::size_t textLength = 0) {
    switch (type) {
    case PropertyType::Integer:
    case PropertyType::Enumeration64:
    case PropertyType::Double:
        return 8;
    case PropertyType::Single:
        return 4;
    case PropertyType::Enumeration8:
    case PropertyType::Boolean:
        return 1;
    case PropertyType::Text:
        return 4 + textLength;
    }
    return 0;
}

constexpr std::size_t EncodedSize(Entry const& entry) {
    return entry.name.size() + 1 + ValueWidth(entry.type, entry.text.size());
}

constexpr std::size_t EncodedSize(std::span<Entry const> entries) {
    std::size_t size = 0;
    for (auto const& entry : entries)
        size += EncodedSize(entry);
    return size;
}

// The bytes of a settings list; `Size` must be EncodedSize(entries).
template <std::size_t Size>
constexpr std::array<char, Size> Encode(std::span<Entry const> entries) {
    std::array<char, Size> bytes{};
    std::size_t at = 0;
    auto const put = [&](std::uint64_t value, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i)
            bytes[at++] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    for (auto const& entry : entries) {
        for (char c : entry.name)
            bytes[at++] = c;
        bytes[at++] = ' ';
        switch (entry.type) {
        case PropertyType::Integer:
        case PropertyType::Enumeration64:
        case PropertyType::Enumeration8:
        case PropertyType::Boolean:
            put(static_cast<std::uint64_t>(entry.integer), ValueWidth(entry.type));
            break;
        case PropertyType::Double:
            put(std::bit_cast<std::uint64_t>(entry.real), 8);
            break;
        case PropertyType::Single:
            put(std::bit_cast<std::uint32_t>(static_cast<float>(entry.real)), 4);
            break;
        case PropertyType::Text:
            put(entry.text.size(), 4);
            for (char c : entry.text)
                bytes[at++] = c;
            break;
        }
    }
    return bytes;
}

// A list's bytes as the text value that is handed over.
template <std::size_t Size>
constexpr std::string_view AsText(std::array<char, Size> const& bytes) {
    return {bytes.data(), bytes.size()};
}

} // namespace framework::settings
