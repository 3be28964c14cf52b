/*
 * Checks reference counting and what builds on it: Ref counts each strong reference and destroys
 * the object at the last release. WeakRef and Delegate hold their target without counting it and
 * give nil or raise once it is gone. A cloned exception keeps its class, message and error number.
 */
#include "runtime/Delegate.h"
#include "runtime/Exceptions.h"
#include "runtime/Ref.h"
#include "runtime/WeakRef.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace framework;

namespace {

class Counted : public Object {
public:
    explicit Counted(int& destroyed)
        : m_destroyed(destroyed) {}
    ~Counted() override { ++m_destroyed; }
    int Answer() { return 42; }

private:
    // Bound to a counter owned by the test, so the counter must outlive the object; each test
    // declares it before the object.
    int& m_destroyed;
};

// Taken by value, so inside there are three references (the caller's, the parameter and second),
// and the throw must release the last two.
void HoldAndRaise(Ref<Counted> object) {
    Ref<Counted> second = object;
    throw NilObjectException("raised while holding references");
}

TEST(Ref, LastReleaseDestroysTheObjectOnTheExceptionPathToo) {
    int destroyed = 0;
    {
        auto object = make<Counted>(destroyed);
        EXPECT_THROW(HoldAndRaise(object), NilObjectException);
        EXPECT_EQ(object->ReferenceCount(), 1);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, CopiesAndMovesKeepOneCountPerReference) {
    int destroyed = 0;
    auto first = make<Counted>(destroyed);
    Ref<Object> asObject = first;
    EXPECT_EQ(first->ReferenceCount(), 2);
    Ref<Object> moved = std::move(asObject);
    // Moving hands the count over rather than adding one, and leaves the source nil.
    EXPECT_EQ(first->ReferenceCount(), 2);
    EXPECT_FALSE(asObject);
    moved = nullptr;
    first = nullptr;
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, UsingANilReferenceRaisesNilObjectException) {
    Ref<Counted> nothing;
    // Using a nil Ref, through the arrow or the star, raises NilObjectException.
    EXPECT_THROW(nothing->Answer(), NilObjectException);
    EXPECT_THROW(*nothing, NilObjectException);
}

TEST(WeakRef, GivesTheTargetWhileItLivesAndNilOnceItIsGone) {
    int destroyed = 0;
    auto object = make<Counted>(destroyed);
    WeakRef<Counted> weak(object);
    EXPECT_EQ(weak.Lock(), object);
    // The temporary that Lock returned was released at the end of the full expression above, so
    // only object counts here.
    EXPECT_EQ(object->ReferenceCount(), 1) << "a weak reference must not count";
    object = nullptr;
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(weak.IsGone());
    EXPECT_FALSE(weak.Lock());
}

TEST(Delegate, CallsTheMethodOnItsTargetAndRaisesOnceTheTargetIsGone) {
    int destroyed = 0;
    auto target = make<Counted>(destroyed);
    auto delegate = Delegate::ForMethod(target, CallMember<&Counted::Answer>, "(  ) as Integer",
                                        Delegate::Purpose::PlainCall);
    EXPECT_EQ(std::get<std::int64_t>((*delegate)()), 42);
    EXPECT_EQ(delegate->Signature(), "(  ) as Integer");
    EXPECT_EQ(target->ReferenceCount(), 1) << "the delegate holds its target weakly";

    target = nullptr;
    EXPECT_EQ(destroyed, 1);
    EXPECT_THROW((*delegate)(), NilObjectException);
}

std::int64_t Twice(std::int64_t value) {
    return 2 * value;
}

TEST(Delegate, ModuleRoutineHasNoTargetAndChecksItsArguments) {
    auto delegate = Delegate::ForRoutine(CallRoutine<&Twice>, "( Integer ) as Integer");
    EXPECT_EQ(delegate->GetKind(), Delegate::Kind::Routine);
    EXPECT_EQ(std::get<std::int64_t>((*delegate)(std::int64_t{21})), 42);
    // The signature takes one Integer, so both a string argument and a missing argument raise.
    EXPECT_THROW((*delegate)(std::string("21")), InvalidArgumentException);
    EXPECT_THROW((*delegate)(), InvalidArgumentException);
}

TEST(Exceptions, CloneKeepsClassMessageAndErrorNumber) {
    IOException original("read failed", 5);
    Ref<RuntimeException> copy = original.Clone();
    EXPECT_EQ(copy->GetClass().Name(), "IOException");
    EXPECT_EQ(copy->Message(), "read failed");
    EXPECT_EQ(copy->ErrorNumber(), 5);
    EXPECT_THROW(copy->Raise(), IOException);
}

} // namespace
