#include "toolkit/gtk/GlibPtr.h"

#include <gtest/gtest.h>

#include <utility>

namespace toolkit_tests {

namespace {

using framework::toolkit::gtk::GlibPtr;

// A GObject of which the test holds two references of its own for its whole life: a release too many then
// shows in the count, rather than freeing the object under the test.
class Guarded {
public:
    Guarded()
        : m_object(G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr))) {
        g_object_ref(m_object);
    }
    Guarded(Guarded const&) = delete;
    Guarded& operator=(Guarded const&) = delete;
    ~Guarded() {
        g_object_unref(m_object);
        g_object_unref(m_object);
    }

    GObject* get() const { return m_object; }
    // A reference the caller owns.
    GObject* New() const { return G_OBJECT(g_object_ref(m_object)); }
    // The references beside the test's own two.
    int Others() const { return static_cast<int>(m_object->ref_count) - 2; }

private:
    GObject* m_object;
};

TEST(GlibPtr, AdoptTakesOverAReferenceAndRetainAddsOne) {
    Guarded adopted;
    Guarded retained;
    {
        auto adopter = GlibPtr<GObject>::Adopt(adopted.New());
        auto retainer = GlibPtr<GObject>::Retain(retained.get());
        EXPECT_EQ(adopter.get(), adopted.get());
        EXPECT_EQ(retainer.get(), retained.get());
        EXPECT_EQ(adopted.Others(), 1);
        EXPECT_EQ(retained.Others(), 1);
    }
    EXPECT_EQ(adopted.Others(), 0);
    EXPECT_EQ(retained.Others(), 0);
}

TEST(GlibPtr, AMovedReferenceIsReleasedOnceByItsLastHolder) {
    Guarded first;
    Guarded second;
    {
        auto holder = GlibPtr<GObject>::Adopt(first.New());
        GlibPtr<GObject> moved(std::move(holder));
        EXPECT_FALSE(holder);
        EXPECT_EQ(moved.get(), first.get());
        EXPECT_EQ(first.Others(), 1);

        auto other = GlibPtr<GObject>::Adopt(second.New());
        other = std::move(moved);
        EXPECT_FALSE(moved);
        EXPECT_EQ(second.Others(), 0) << "the value a pointer held is released when it takes another";
        EXPECT_EQ(first.Others(), 1);
    }
    EXPECT_EQ(first.Others(), 0);
    EXPECT_EQ(second.Others(), 0);
}

TEST(GlibPtr, ResetOutAndReleaseEachEndOwnershipOnce) {
    Guarded first;
    Guarded second;
    auto holder = GlibPtr<GObject>::Adopt(first.New());
    holder.Reset(second.New());
    EXPECT_EQ(first.Others(), 0);
    EXPECT_EQ(second.Others(), 1);

    GObject** place = holder.Out();
    EXPECT_EQ(second.Others(), 0) << "Out releases what was held";
    EXPECT_FALSE(holder);
    *place = first.New();
    EXPECT_EQ(holder.get(), first.get());

    GObject* given = holder.Release();
    EXPECT_FALSE(holder);
    holder.Reset();
    EXPECT_EQ(first.Others(), 1) << "a released reference is the caller's";
    g_object_unref(given);
    EXPECT_EQ(first.Others(), 0);
}

// Bytes are no GObject: they are released as bytes, which frees their data once.
TEST(GlibPtr, BytesAreReleasedAsBytes) {
    int frees = 0;
    static char const kData[] = "page";
    {
        auto bytes = GlibPtr<GBytes>::Adopt(g_bytes_new_with_free_func(
            kData, sizeof kData, [](gpointer count) { ++*static_cast<int*>(count); }, &frees));
        auto shared = GlibPtr<GBytes>::Retain(bytes.get());
        bytes.Reset();
        EXPECT_EQ(frees, 0) << "the retained reference keeps the bytes";
    }
    EXPECT_EQ(frees, 1);
}

} // namespace

} // namespace toolkit_tests
