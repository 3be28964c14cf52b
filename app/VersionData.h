#pragma once

#include <cstdint>
#include <string_view>

namespace dorvo {

// The application's version data, in the order the application object takes it.
struct VersionData {
    std::int64_t major;
    std::int64_t minor;
    std::int64_t bug;
    std::int64_t nonRelease;
    std::int64_t stage;
    std::string_view longVersion;
    std::string_view shortVersion;
    std::string_view packageInfo;
};

inline constexpr VersionData kVersion{
    .major = 1,
    .minor = 0,
    .bug = 0,
    .nonRelease = 3,
    .stage = 3,
    .longVersion = "Copyright 2026 the Dorvo Display developers",
    .shortVersion = "1.0",
    .packageInfo = "",
};

} // namespace dorvo
