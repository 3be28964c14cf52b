/*
 * Checks fail points, which a test arms through ScopedFailPoint to make a named Pass raise or give
 * nil, and the main-thread guard that refuses user-interface calls from other threads.
 */
#include "runtime/FailPoint.h"
#include "runtime/MainThread.h"

#include <gtest/gtest.h>

#include <thread>

using namespace framework;

namespace {

FailPoint g_point{"Test.Point"};

TEST(FailPoint, RaisesAfterItsSkipsForItsTimesThenPassesAgain) {
    // Skip 1, times 2: the first Pass returns false, the second and third raise the IOException
    // carrying 28, and the fourth returns false again, so Fired counts 2.
    ScopedFailPoint armed(g_point, IOException("disk", 28), 1, 2);
    EXPECT_FALSE(g_point.Pass()) << "the first pass is skipped";
    EXPECT_THROW(g_point.Pass(), IOException);
    try {
        g_point.Pass();
        FAIL() << "the second armed pass must raise";
    } catch (IOException const& raised) {
        EXPECT_EQ(raised.ErrorNumber(), 28);
    }
    EXPECT_FALSE(g_point.Pass());
    EXPECT_EQ(armed.Fired(), 2);
    EXPECT_EQ(FailPoint::Find("Test.Point"), &g_point);
}

TEST(FailPoint, CanMakeAnOperationGiveNil) {
    // With no counts given the point acts once: the first Pass answers true, meaning give nil, and
    // the next answers false.
    ScopedFailPoint armed(g_point, ScopedFailPoint::GiveNil{});
    EXPECT_TRUE(g_point.Pass());
    EXPECT_FALSE(g_point.Pass());
}

TEST(FailPoint, DisarmedByItsScope) {
    { ScopedFailPoint armed(g_point, IOException("disk"), 0, 5); }
    EXPECT_NO_THROW(g_point.Pass());
}

TEST(MainThread, UserInterfaceOperationsRefuseOtherThreads) {
    SetMainThreadToCurrent();
    EXPECT_NO_THROW(RequireMainThread());
    bool raised = false;
    std::thread other([&] {
        try {
            RequireMainThread();
        } catch (ThreadAccessingUIException const&) {
            raised = true;
        }
    });
    other.join();
    EXPECT_TRUE(raised);
}

} // namespace
