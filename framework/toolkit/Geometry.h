#pragma once

#include <cstdint>

namespace framework::toolkit {

struct Size {
    std::int64_t width{0};
    std::int64_t height{0};
    friend bool operator==(Size const&, Size const&) = default;
};

struct Rect {
    std::int64_t left{0};
    std::int64_t top{0};
    std::int64_t width{0};
    std::int64_t height{0};
    friend bool operator==(Rect const&, Rect const&) = default;
};

// An RGBA colour as the toolkit takes it; alpha 255 is opaque.
struct Rgba {
    std::uint8_t red{0};
    std::uint8_t green{0};
    std::uint8_t blue{0};
    std::uint8_t alpha{255};
    friend bool operator==(Rgba const&, Rgba const&) = default;
};

} // namespace framework::toolkit
