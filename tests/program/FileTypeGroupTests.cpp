/*
 * Checks the file type group that declares the Dorvo Display Screen type, using the ProgramRun
 * fixture. _Initialize creates the type, lists it in pAllFileTypes and registers it with
 * FileTypeRegistry. Each test sets up its case before calling _Initialize: the plain path, a
 * registration that raises through the RegisterFileType fail point, and a group whose list has
 * been reset.
 */
#include "ProgramFixture.h"
#include "app/App.h"
#include "desktop/FailPoints.h"
#include "desktop/FileTypeRegistry.h"

#include <gtest/gtest.h>

using namespace framework;
using testing_support::ProgramRun;

namespace {

using FileTypeGroup = ProgramRun;

TEST_F(FileTypeGroup, DeclaresTheOneTypeAndRegistersItOnce) {
    // The accessor gives nil until _Initialize runs, while the list already exists and is empty.
    EXPECT_FALSE(FileTypeGroup1::DorvoDisplayScreen()) << "nil before _Initialize";
    ASSERT_TRUE(FileTypeGroup1::pAllFileTypes);
    EXPECT_TRUE(FileTypeGroup1::pAllFileTypes->empty());

    FileTypeGroup1::_Initialize();

    auto type = FileTypeGroup1::DorvoDisplayScreen();
    ASSERT_TRUE(type);
    ASSERT_EQ(FileTypeGroup1::pAllFileTypes->size(), 1u);
    EXPECT_EQ(FileTypeGroup1::pAllFileTypes->at(0), type);
    EXPECT_EQ(type->Name(), "Dorvo Display Screen");
    EXPECT_EQ(type->Extensions(), "dorvodisplayscreen");
    EXPECT_EQ(type->MIMEType(), "text/dorvodisplayscreen");
    EXPECT_EQ(type->MacType(), "");
    EXPECT_EQ(type->MacCreator(), "");
    EXPECT_TRUE(type->Imported());
    EXPECT_EQ(type->ConformsTo(), "");
    EXPECT_FALSE(type->Icon());
    // Only the prefix is fixed, so the registry entry below is compared against whatever UTI the
    // type reports.
    EXPECT_TRUE(type->UTI().starts_with("com.")) << type->UTI();
    EXPECT_TRUE(type->IsRegistered());

    // One registration in all shows that _Initialize registers only its single type.
    EXPECT_EQ(FileTypeRegistry::RegistrationCount(), 1u);
    ASSERT_EQ(FileTypeRegistry::Entries().size(), 1u);
    EXPECT_EQ(FileTypeRegistry::Entries()[0],
              (FileTypeRegistry::Entry{"Dorvo Display Screen", "", "", "dorvodisplayscreen", type->UTI()}));
}

TEST_F(FileTypeGroup, ARegistrationThatRaisesLeavesTheTypeSetAndListedButUnregistered) {
    {
        // The fail point is armed only inside this block, so the checks after it run with
        // registration working again.
        ScopedFailPoint failing(fail::RegisterFileType, IOException("refused"));
        EXPECT_THROW(FileTypeGroup1::_Initialize(), IOException);
    }
    auto type = FileTypeGroup1::DorvoDisplayScreen();
    ASSERT_TRUE(type);
    EXPECT_EQ(type->MIMEType(), "text/dorvodisplayscreen");
    EXPECT_EQ(FileTypeGroup1::pAllFileTypes->size(), 1u);
    // The type is made and listed before registration, so a raising registration leaves both in
    // place.
    EXPECT_FALSE(type->IsRegistered());
    EXPECT_TRUE(FileTypeRegistry::Entries().empty());
}

TEST_F(FileTypeGroup, WithoutItsListTheGroupRaisesBeforeRegistering) {
    // With the list reset, the empty registry afterwards shows that _Initialize raises before it
    // reaches registration.
    FileTypeGroup1::pAllFileTypes.reset();
    EXPECT_THROW(FileTypeGroup1::_Initialize(), NilObjectException);
    EXPECT_TRUE(FileTypeRegistry::Entries().empty());
}

} // namespace
