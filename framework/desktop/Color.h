#pragma once

#include "toolkit/Geometry.h"

#include <cstdint>

namespace framework {

// A colour as one value: transparency in bits 24–31 (0 is opaque), red in 16–23, green in 8–15 and blue in
// 0–7. Wider values keep only those 32 bits.
class Color {
public:
    constexpr Color() = default;
    constexpr explicit Color(std::uint64_t value)
        : m_value(static_cast<std::uint32_t>(value)) {}

    constexpr std::uint32_t Value() const { return m_value; }
    constexpr std::uint8_t Transparency() const { return static_cast<std::uint8_t>(m_value >> 24); }
    constexpr std::uint8_t Red() const { return static_cast<std::uint8_t>(m_value >> 16); }
    constexpr std::uint8_t Green() const { return static_cast<std::uint8_t>(m_value >> 8); }
    constexpr std::uint8_t Blue() const { return static_cast<std::uint8_t>(m_value); }

    // As the toolkit takes it: opacity is the complement of transparency.
    constexpr toolkit::Rgba ToRgba() const {
        return {Red(), Green(), Blue(), static_cast<std::uint8_t>(255 - Transparency())};
    }

    friend constexpr bool operator==(Color, Color) = default;

private:
    std::uint32_t m_value{0};
};

} // namespace framework
