/*
 * Checks FileType registration in the run's FileTypeRegistry. Converting a type to a string
 * registers it once, with name, creator, Mac type, extensions and UTI, and gives back its name;
 * any setter withdraws the entry until the next conversion, and destroying a registered type
 * withdraws it too. Each run starts with an empty registry and a zero count. MadeType gives each
 * test a fresh, unregistered type with five values set.
 */
#include "RunFixture.h"
#include "desktop/FileType.h"
#include "desktop/FileTypeRegistry.h"

#include <gtest/gtest.h>

#include <functional>

using namespace framework;
using testing_support::RunFixture;

namespace {

using FileTypeTest = RunFixture;

Ref<FileType> MadeType() {
    auto type = make<FileType>();
    type->SetName("Sample");
    type->SetExtensions("sample");
    type->SetMacType("TYPE");
    type->SetMacCreator("CRTR");
    type->SetUTI("org.example.sample");
    return type;
}

TEST_F(FileTypeTest, ConversionRegistersOnceWithTheFiveValuesAndGivesTheName) {
    auto type = MadeType();
    EXPECT_FALSE(type->IsRegistered());
    // Two conversions, but RegistrationCount stays 1: a registered type is not registered again.
    EXPECT_EQ(type->Operator_Convert(), "Sample");
    EXPECT_EQ(type->Operator_Convert(), "Sample");
    EXPECT_TRUE(type->IsRegistered());
    EXPECT_EQ(FileTypeRegistry::RegistrationCount(), 1u);
    ASSERT_EQ(FileTypeRegistry::Entries().size(), 1u);
    // The entry holds the creator before the Mac type.
    EXPECT_EQ(FileTypeRegistry::Entries()[0],
              (FileTypeRegistry::Entry{"Sample", "CRTR", "TYPE", "sample", "org.example.sample"}));
}

// The registry is the run's: the next run in the process starts with none registered.
TEST_F(FileTypeTest, TheNextRunStartsWithAnEmptyRegistry) {
    auto type = MadeType();
    type->Operator_Convert();
    ASSERT_EQ(FileTypeRegistry::Entries().size(), 1u);
    // Calling TearDown then SetUp inside the test stands for the next run in the same process.
    TearDown();
    SetUp();
    EXPECT_TRUE(FileTypeRegistry::Entries().empty());
    EXPECT_EQ(FileTypeRegistry::RegistrationCount(), 0u);
}

// Any setter withdraws the registration; the next conversion registers the new values.
TEST_F(FileTypeTest, EverySetterWithdrawsTheRegistration) {
    using Setter = std::function<void(FileType&)>;
    struct Case {
        char const* property;
        Setter set;
    };
    Case const cases[] = {
        {"Name", [](FileType& t) { t.SetName("Renamed"); }},
        {"Extensions", [](FileType& t) { t.SetExtensions("other"); }},
        {"MacType", [](FileType& t) { t.SetMacType("OTHR"); }},
        {"MacCreator", [](FileType& t) { t.SetMacCreator("OTHR"); }},
        {"MIMEType", [](FileType& t) { t.SetMIMEType("text/other"); }},
        {"Imported", [](FileType& t) { t.SetImported(true); }},
        {"ConformsTo", [](FileType& t) { t.SetConformsTo("public.text"); }},
        {"UTI", [](FileType& t) { t.SetUTI("org.example.other"); }},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.property);
        auto type = MadeType();
        type->Operator_Convert();
        ASSERT_EQ(FileTypeRegistry::Entries().size(), 1u);
        // The setter alone removes the entry; the next conversion registers the new values,
        // checked through the type's current Name and UTI.
        c.set(*type);
        EXPECT_FALSE(type->IsRegistered());
        EXPECT_TRUE(FileTypeRegistry::Entries().empty());
        type->Operator_Convert();
        ASSERT_EQ(FileTypeRegistry::Entries().size(), 1u);
        EXPECT_EQ(FileTypeRegistry::Entries()[0].name, type->Name());
        EXPECT_EQ(FileTypeRegistry::Entries()[0].uti, type->UTI());
    }
}

TEST_F(FileTypeTest, DestroyingARegisteredTypeWithdrawsIt) {
    // Nothing else holds the returned type, so it is destroyed when the statement ends, and its
    // entry goes with it.
    MadeType()->Operator_Convert();
    EXPECT_TRUE(FileTypeRegistry::Entries().empty());
}

} // namespace
