/*
 * Checks WebProcessMemoryLimitMiB, which turns the machine's physical memory in bytes into a
 * memory limit in MiB for each web process.
 */
#include "toolkit/gtk/WebEngine.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using framework::toolkit::gtk::WebProcessMemoryLimitMiB;

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::uint64_t kGiB = 1024 * kMiB;

TEST(WebEngine, EachWebProcessMayUseTheSmallerOfTwoGiBAndAQuarterOfTheMachine) {
    struct Case {
        std::uint64_t physical;
        unsigned limitMiB;
    };
    // The limit is a quarter of memory, capped at 2048. For example, 6 GiB is 6144 MiB, and a
    // quarter is 1536. 128 MiB would give 32 but expects 64, a floor. Both 0 and UINT64_MAX give
    // the cap.
    Case const cases[] = {
        {.physical = 0, .limitMiB = 2048},         // unknown
        {.physical = 128 * kMiB, .limitMiB = 64},  // never under what a page needs
        {.physical = 1 * kGiB, .limitMiB = 256},   //
        {.physical = 4 * kGiB, .limitMiB = 1024},  //
        {.physical = 6 * kGiB, .limitMiB = 1536},  //
        {.physical = 8 * kGiB, .limitMiB = 2048},  // where the two meet
        {.physical = 23 * kGiB, .limitMiB = 2048}, //
        {.physical = 1024 * kGiB, .limitMiB = 2048}, {.physical = UINT64_MAX, .limitMiB = 2048},
    };
    for (auto const& c : cases)
        EXPECT_EQ(WebProcessMemoryLimitMiB(c.physical), c.limitMiB) << c.physical << " bytes";
}

} // namespace
