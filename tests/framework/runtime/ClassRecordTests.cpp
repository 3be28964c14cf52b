/*
 * Checks the record that describes a class: a record fetched through LazyClassRecord is built
 * once, even when it is asked for both before and during the initialiser table. The tests also
 * check that the record keeps the name, base, factory, operations, handlers and attributes it was
 * given, that ClassCast follows the class an object was made with, and that _RuntimeIsEventHandled
 * answers from handler tables. Gadget's record is built by the chained calls in its fill function.
 * Every test reads that same record, so recordsBuilt counts builds across the whole process.
 */
#include "run/Run.h"
#include "runtime/Cast.h"
#include "runtime/ClassRecord.h"
#include "runtime/EventQuery.h"
#include "runtime/LazyClassRecord.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace framework;

namespace {

// A small program-style class with its own record, to exercise the record machinery.
class Gadget : public Object {
public:
    void Opened() { ++opened; }
    std::int64_t Add(std::int64_t a, std::int64_t b) { return a + b; }
    int opened{0};

    // Counts runs of the fill function; every test shares it, so it reaches 1 at the first lookup
    // and must stay there.
    static inline int recordsBuilt = 0;
    static ClassRecord& Record();
};

class OtherThing : public Object {
public:
    static ClassRecord& Record() {
        static LazyClassRecord record;
        return record.Get(&Object::Record, [](ClassRecord& self) { self.SetName("OtherThing.OtherThing"); });
    }
};

// Three declared events of which only Opened gets a handler, so a bound event can be told apart
// from a declared but unbound one.
constexpr std::string_view kGadgetEvents[] = {"Opened", "Closed", "Moved"};

ClassRecord& Gadget::Record() {
    static LazyClassRecord record;
    return record.Get(&Object::Record, [](ClassRecord& self) {
        ++recordsBuilt;
        Operation const operations[] = {
            {"Add", "Integer, Integer", "Integer", "Gadget", CallMember<&Gadget::Add>},
        };
        self.SetName("Gadget.Gadget")
            .SetFactory(&NewObject<Gadget>)
            .MarkAsProgramClass()
            .DeclareEvents(kGadgetEvents)
            .AddOperations(operations)
            .BindHandler("Opened", CallMember<&Gadget::Opened>)
            .AddAttribute({"DefaultEvent", "Opened"});
        Member const members[] = {VirtualMember(self, "Add", "Integer, Integer")};
        self.AddMembers(members);
    });
}

TEST(ClassRecord, IsBuiltOnceWhenLookedUpBeforeItsInitialiser) {
    auto& first = Gadget::Record();
    // The initialiser looks the record up a second time, after the first lookup above has already
    // built it.
    Initialiser const table[] = {{"Gadget", [] { Gadget::Record(); }}};
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    _RuntimeInit(1, argv, nullptr, nullptr);
    _RuntimeRunInitialisers(table);
    EXPECT_EQ(&Gadget::Record(), &first);
    EXPECT_EQ(Gadget::recordsBuilt, 1);
    _RuntimeFinalise();
    _RuntimeExit();
}

TEST(ClassRecord, HoldsNameFactoryOperationsHandlersAndAttributes) {
    auto& record = Gadget::Record();
    EXPECT_EQ(record.Name(), "Gadget.Gadget");
    EXPECT_EQ(record.ShortName(), "Gadget");
    EXPECT_EQ(record.Base(), &Object::Record());
    // Three entries for three declared events, though only Opened is bound; the test expects the
    // unbound ones to answer null.
    ASSERT_EQ(record.Handlers().size(), 3u);
    EXPECT_NE(record.HandlerFor("Opened"), nullptr);
    EXPECT_EQ(record.HandlerFor("Closed"), nullptr);
    EXPECT_EQ(record.AttributeValue("DefaultEvent"), "Opened");

    auto object = record.New();
    ASSERT_TRUE(object);
    EXPECT_EQ(&object->GetClass(), &record);
    Value const args[] = {std::int64_t{40}, std::int64_t{2}};
    EXPECT_EQ(std::get<std::int64_t>(record.Invoke(*object, "Add", args)), 42);
    // Invoke raises for a name with no operation and for an argument count other than the declared
    // two.
    EXPECT_THROW(record.Invoke(*object, "Subtract", args), InvalidArgumentException);
    EXPECT_THROW(record.Invoke(*object, "Add", std::span<Value const>(args, 1)), InvalidArgumentException);
}

TEST(ClassCast, GivesTheSameObjectNilForNilAndRaisesForAnotherClass) {
    Ref<Object> gadget = Gadget::Record().New();
    Ref<Gadget> typed = ClassCast<Gadget>(gadget);
    EXPECT_EQ(typed, gadget);
    EXPECT_FALSE(ClassCast<Gadget>(Ref<Object>()));
    // Made with make rather than a record's New, and its class is not Gadget or below it, so the
    // cast raises.
    Ref<Object> other = make<OtherThing>();
    EXPECT_THROW(ClassCast<Gadget>(other), IllegalCastException);
}

TEST(RuntimeIsEventHandled, AnswersFromTheHandlerTablesOnly) {
    auto gadget = Gadget::Record().New();
    struct Case {
        char const* className;
        char const* event;
        bool programClass;
        bool expected;
    };
    Case const cases[] = {
        {"Gadget", "Opened", true, true},         // bound
        {"Gadget", "Closed", true, false},        // in the event list, not bound
        {"Gadget", "NoSuchEvent", true, false},   // not an event of the class
        {"Gadget.Gadget", "Opened", true, false}, // the query takes the short name
        {"OtherThing", "Opened", true, false},    // not a program class
        {"ignored", "Opened", false, true},       // the object's own class chain
        {"ignored", "Moved", false, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + c.event);
        EXPECT_EQ(_RuntimeIsEventHandled(gadget.get(), c.className, c.event, c.programClass), c.expected);
    }
}

} // namespace
