/*
 * These tests check two address rules. IsPageItself asks whether an address is the page's own
 * address, and IsRefusedBeforeResponse asks whether an address is turned away before any response.
 */
#include "toolkit/gtk/NavigationRule.h"

#include <gtest/gtest.h>

namespace toolkit_tests {

namespace {

using framework::toolkit::gtk::IsPageItself;
using framework::toolkit::gtk::IsRefusedBeforeResponse;

// The page's own address, with a percent-escaped space, compared against in every case below.
constexpr char kPage[] = "dorvo-page://page/tmp/dorvo-Ab12/dorvo%20page";

TEST(NavigationRule, OnlyThePagesOwnAddressIsThePageFragmentsAside) {
    struct Case {
        char const* address;
        bool itself;
    };
    // Scheme and host match regardless of case, and a fragment is ignored. A query, a trailing
    // slash, another host or another scheme each make the address different.
    Case const cases[] = {
        {kPage, true},
        {"dorvo-page://page/tmp/dorvo-Ab12/dorvo%20page#further", true},
        {"DORVO-PAGE://PAGE/tmp/dorvo-Ab12/dorvo%20page", true},
        {"dorvo-page://page/tmp/dorvo-Ab12/dorvo%20page?q=1", false},
        {"dorvo-page://page/tmp/dorvo-Ab12/other", false},
        {"dorvo-page://page/tmp/dorvo-Ab12/dorvo%20page/", false},
        {"dorvo-page://elsewhere/tmp/dorvo-Ab12/dorvo%20page", false},
        {"file:///tmp/dorvo-Ab12/dorvo%20page", false},
        {"file:///etc/passwd", false},
        {"about:blank", false},
        {"data:text/html,<p>", false},
        {"", false},
        {"not an address", false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(IsPageItself(c.address, kPage), c.itself);
    }
    // The arguments are (address, page): an unreadable second argument makes every address fail.
    EXPECT_FALSE(IsPageItself(kPage, "not an address")) << "an unreadable page address matches nothing";
}

TEST(NavigationRule, AboutAddressesButAFramesOwnAreRefusedBeforeTheirResponse) {
    struct Case {
        char const* address;
        bool refused;
    };
    // Any about: address is refused regardless of case, except about:srcdoc. Other schemes and the
    // empty string are not refused.
    Case const cases[] = {
        {"about:blank", true},
        {"ABOUT:BLANK", true},
        {"about:srcdoc", false},
        {"about:config", true},
        {kPage, false},
        {"file:///etc/passwd", false},
        {"https://example.org/", false},
        {"data:text/html,<p>", false},
        {"", false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(IsRefusedBeforeResponse(c.address), c.refused);
    }
}

} // namespace

} // namespace toolkit_tests
