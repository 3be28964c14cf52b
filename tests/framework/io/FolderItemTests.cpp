/*
 * Checks how FolderItem turns a given path into a native path and a name, how Parent climbs to the
 * root, and how Exists, IsFolder, Child and OpenAsTextFile treat files, folders, symbolic links
 * and special entries, all built in a ScratchFolder. ScopedFailPoint arms the Child and
 * OpenAsTextFile fail points for one scope, so that the call gives nil or raises the armed
 * exception, and the tests check that the call works again once the scope ends. Two helpers let
 * the tests show that a failed open leaves no descriptor behind and reports in one line: one
 * counts the entries of /proc/self/fd, the other captures standard error.
 */
#include "ScratchFolder.h"
#include "io/FailPoints.h"
#include "io/FolderItem.h"
#include "io/TextInputStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace framework;
using testing_support::ScratchFolder;

namespace {

// canonical resolves every symbolic link in the path, including any in the scratch folder's own
// location, so the expected paths of followed aliases hold wherever the scratch folder lies.
std::string Canonical(std::filesystem::path const& path) {
    return std::filesystem::canonical(path).string();
}

// How many descriptors the process holds, to show that no path of an operation leaves one open.
int OpenDescriptorCount() {
    int count = 0;
    // readdir also lists "." and ".." and the descriptor opendir holds, so the count is off by a
    // constant; tests only compare two counts, never an absolute one.
    if (auto* folder = ::opendir("/proc/self/fd")) {
        while (::readdir(folder))
            ++count;
        ::closedir(folder);
    }
    return count;
}

struct PathCase {
    char const* given;
    char const* nativePath;
    char const* name;
};

// None of these paths is touched on disk. Repeated separators and "." parts are dropped, and so is
// a trailing separator, but ".." is kept as given: "/a/../b" stays as it is, and its name is "b".
// The root is named "", "//" becomes "/", and the empty path stays empty.
PathCase const kPathCases[] = {
    {.given = "/a/b/c.html", .nativePath = "/a/b/c.html", .name = "c.html"},
    {.given = "/a//b///", .nativePath = "/a/b", .name = "b"},
    {.given = "/a/./b/.", .nativePath = "/a/b", .name = "b"},
    {.given = "/a/../b", .nativePath = "/a/../b", .name = "b"},
    {.given = "/with space/dorvo-display ONE.html",
     .nativePath = "/with space/dorvo-display ONE.html",
     .name = "dorvo-display ONE.html"},
    {.given = "/", .nativePath = "/", .name = ""},
    {.given = "//", .nativePath = "/", .name = ""},
    {.given = "", .nativePath = "", .name = ""},
};

TEST(FolderItem, KeepsAnAbsolutePathWithoutRedundantPartsAndNamesItsLastComponent) {
    for (auto const& row : kPathCases) {
        SCOPED_TRACE(row.given);
        auto item = make<FolderItem>(row.given);
        EXPECT_EQ(item->NativePath(), row.nativePath);
        EXPECT_EQ(item->Name(), row.name);
    }
}

TEST(FolderItem, TakesARelativePathFromTheCurrentFolder) {
    auto item = make<FolderItem>("some folder/./file.txt");
    // The relative part is appended to current_path with its "." removed: "some folder/./file.txt"
    // from "/x" gives "/x/some folder/file.txt".
    EXPECT_EQ(item->NativePath(), std::filesystem::current_path().string() + "/some folder/file.txt");
}

TEST(FolderItem, ParentGoesUpOneComponentAndEndsAtTheRoot) {
    auto executable = make<FolderItem>("/opt/Dorvo Display.app/Contents/MacOS/dorvo-display");
    auto macOS = executable->Parent();
    ASSERT_TRUE(macOS);
    EXPECT_EQ(macOS->NativePath(), "/opt/Dorvo Display.app/Contents/MacOS");
    auto contents = macOS->Parent();
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->NativePath(), "/opt/Dorvo Display.app/Contents");

    // Climbing ends at nil, not at a second "/": the root has no Parent, and neither has the empty
    // item.
    auto top = make<FolderItem>("/opt")->Parent();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->NativePath(), "/");
    EXPECT_FALSE(top->Parent());
    EXPECT_FALSE(make<FolderItem>("")->Parent());
}

TEST(FolderItem, ExistsAndIsFolderLookThroughAliases) {
    ScratchFolder scratch;
    scratch.Write("file", "x");
    scratch.MakeFolder("folder");
    scratch.Link("to folder", "folder");
    // "broken" points at nothing, and Exists and IsFolder look through the link to the missing
    // target, so both are false there.
    scratch.Link("broken", "nowhere");
    struct Row {
        char const* name;
        bool exists;
        bool isFolder;
    } const rows[] = {
        {"file", true, false},    {"folder", true, true},    {"to folder", true, true},
        {"broken", false, false}, {"missing", false, false},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        auto item = make<FolderItem>((scratch / row.name).string());
        EXPECT_EQ(item->Exists(), row.exists);
        EXPECT_EQ(item->IsFolder(), row.isFolder);
    }
    EXPECT_FALSE(make<FolderItem>("")->Exists());
}

// What Child gives for each kind of entry, with and without following aliases: the path of the item, or
// "" for nil.
TEST(FolderItem, ChildGivesTheNamedEntryFollowingAliasesWhenAskedAndNilWhenThereIsNone) {
    ScratchFolder scratch;
    auto page = scratch.Write("real/page.html", "<p>page</p>");
    auto resources = scratch.MakeFolder("real/Resources");
    scratch.Link("folder/file alias", page);
    // The target is relative to the link's own folder, not to the current folder, and it still
    // resolves to the page.
    scratch.Link("folder/relative alias", "../real/page.html");
    scratch.Link("folder/folder alias", resources);
    scratch.Link("folder/alias of alias", scratch / "folder/file alias");
    scratch.Link("folder/broken alias", scratch / "nowhere");
    // The link points at itself, so resolving it can never end; like the broken alias, it gives
    // nil even when aliases are not followed.
    scratch.Link("folder/looping alias", "looping alias");
    scratch.Write("folder/plain file", "");
    auto folder = (scratch / "folder").string();

    struct Row {
        char const* name;
        std::string followed;
        std::string notFollowed;
    } const rows[] = {
        {"plain file", folder + "/plain file", folder + "/plain file"},
        {"file alias", Canonical(page), folder + "/file alias"},
        {"relative alias", Canonical(page), folder + "/relative alias"},
        {"folder alias", Canonical(resources), folder + "/folder alias"},
        {"alias of alias", Canonical(page), folder + "/alias of alias"},
        {"broken alias", "", ""},
        {"looping alias", "", ""},
        {"missing", "", ""},
    };
    auto item = make<FolderItem>(folder);
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        for (bool follow : {true, false}) {
            auto child = item->Child(row.name, follow);
            auto const& expected = follow ? row.followed : row.notFollowed;
            EXPECT_EQ(child ? child->NativePath() : std::string(), expected) << "followAlias " << follow;
        }
    }
}

// A file and a missing folder both give nil rather than raising.
TEST(FolderItem, ChildOfAFileOrOfAMissingFolderIsNil) {
    ScratchFolder scratch;
    auto file = scratch.Write("file", "x");
    EXPECT_FALSE(make<FolderItem>(file.string())->Child("anything"));
    EXPECT_FALSE(make<FolderItem>((scratch / "missing").string())->Child("anything"));
}

TEST(FolderItem, ChildOfTheRootHasNoDoubleSeparator) {
    auto tmp = make<FolderItem>("/")->Child("tmp", false);
    ASSERT_TRUE(tmp);
    EXPECT_EQ(tmp->NativePath(), "/tmp");
}

TEST(FolderItem, ANameThatMakesNoChildItemRaisesNilObjectException) {
    ScratchFolder scratch;
    scratch.Write("a", "");
    auto folder = make<FolderItem>(scratch.Path().string());
    // Every name here is something other than one real component: empty, ".", "..", one with a
    // separator, or one with an embedded NUL. The string_view is given length 3 so that the NUL
    // stays in and does not end the name as it would in a C string.
    std::string_view const names[] = {"", ".", "..", "a/b", "/", "a/", std::string_view("a\0b", 3)};
    for (auto name : names) {
        SCOPED_TRACE(std::string(name));
        EXPECT_THROW(folder->Child(name), NilObjectException);
    }
    // An empty item raises too, rather than giving nil.
    EXPECT_THROW(make<FolderItem>("")->Child("a"), NilObjectException);
}

TEST(FolderItem, ChildFailPointGivesNilOrRaisesTheArmedException) {
    ScratchFolder scratch;
    scratch.Write("present", "");
    auto folder = make<FolderItem>(scratch.Path().string());
    {
        // skip = 1 lets the first call through and turns the second into nil, so Fired counts one.
        ScopedFailPoint nil(fail::FolderItemChild, ScopedFailPoint::GiveNil{.skip = 1});
        EXPECT_TRUE(folder->Child("present"));
        EXPECT_FALSE(folder->Child("present"));
        EXPECT_EQ(nil.Fired(), 1);
    }
    {
        // The exception raised is the armed one, so the error number it carries, 5, reaches the
        // caller unchanged.
        ScopedFailPoint raising(fail::FolderItemChild, IOException("injected", 5));
        try {
            folder->Child("present");
            ADD_FAILURE() << "Child did not raise";
        } catch (IOException const& raised) {
            EXPECT_EQ(raised.ErrorNumber(), 5);
        }
    }
    // Both points are out of scope by now, and Child gives the entry again.
    EXPECT_TRUE(folder->Child("present"));
}

TEST(FolderItem, OpenAsTextFileGivesAStreamForARegularFileOrAnAliasOfOne) {
    ScratchFolder scratch;
    auto file = scratch.Write("page.html", "<html>");
    scratch.Link("alias.html", file);
    for (auto name : {"page.html", "alias.html"}) {
        SCOPED_TRACE(name);
        // The alias is followed, so both names read the same bytes.
        auto stream = make<FolderItem>((scratch / name).string())->OpenAsTextFile();
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->ReadAll(), "<html>");
    }
}

// What OpenAsTextFile wrote on standard error while it gave `item` nil.
std::string ReportOfNil(Ref<FolderItem> const& item) {
    ::testing::internal::CaptureStderr();
    // The result is taken while stderr is captured and checked only afterwards, so the capture is
    // ended whatever the call gives.
    bool const gaveNil = !item->OpenAsTextFile();
    auto report = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(gaveNil);
    return report;
}

std::size_t LineCount(std::string const& text) {
    // Counts '\n' characters, so "one line" means a report with exactly one line end; a report
    // without a trailing newline counts as zero.
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// A pipe without a writer must neither block the open nor be read: it could stop the caller for good. What
// is there but gives no stream is reported in one line that names the file and why; what is missing is not.
TEST(FolderItem, OpenAsTextFileGivesNilForWhatCannotBeReadAsAFileReportsWhyAndLeavesNoDescriptorOpen) {
    struct Case {
        char const* name;
        char const* reason; // nullptr: nothing is reported
    };
    // Entries that are absent or unreachable give nil without a word; "under-a-file/page.html" is
    // reached through a regular file. Entries that are there but cannot be read as a file are
    // reported with the reason given here.
    Case const cases[] = {
        {"missing", nullptr},         {"broken", nullptr},      {"under-a-file/page.html", nullptr},
        {"folder", "it is a folder"}, {"pipe", "it is a FIFO"}, {"device", "it is a device"},
        {"socket", "it is a socket"},
    };
    ScratchFolder scratch;
    scratch.MakeFolder("folder");
    scratch.Link("broken", "nowhere");
    scratch.Write("under-a-file", "x");
    // The link reaches a device through an alias, so the kind is judged after following it;
    // /dev/zero would never reach an end if read.
    scratch.Link("device", "/dev/zero");
    // No process opens the FIFO for writing.
    ASSERT_EQ(::mkfifo((scratch / "pipe").c_str(), 0600), 0);
    int const listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    auto const socketPath = (scratch / "socket").string();
    // sun_path has a fixed size. copy writes no terminator, but address was zeroed, so a strictly
    // shorter path stays NUL-terminated.
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    socketPath.copy(address.sun_path, socketPath.size());
    // bind creates the socket entry in the scratch folder.
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    // Taken after the socket is made, so the listening descriptor is counted in both before and
    // after.
    int const before = OpenDescriptorCount();
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const path = (scratch / c.name).string();
        auto const report = ReportOfNil(make<FolderItem>(path));
        if (!c.reason) {
            EXPECT_EQ(report, "");
            continue;
        }
        EXPECT_EQ(LineCount(report), 1u) << report;
        // The path must appear inside double quotes.
        EXPECT_NE(report.find("\"" + path + "\""), std::string::npos) << report;
        EXPECT_NE(report.find(c.reason), std::string::npos) << report;
    }
    // The empty item gives nil and reports nothing.
    EXPECT_EQ(ReportOfNil(make<FolderItem>("")), "");
    EXPECT_EQ(OpenDescriptorCount(), before);
    ::close(listening);
}

TEST(FolderItem, OpenAsTextFileGivesNilWhenAccessIsRefusedAndSaysSo) {
    // Permission bits do not stop the superuser, so the open would succeed and the test could not
    // show a refusal.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop the superuser";
    ScratchFolder scratch;
    auto file = scratch.Write("secret", "x");
    // With no permission bits the file exists but cannot be opened, which is different from the
    // missing-file cases that stay silent.
    std::filesystem::permissions(file, std::filesystem::perms::none);
    auto const report = ReportOfNil(make<FolderItem>(file.string()));
    EXPECT_EQ(LineCount(report), 1u) << report;
    EXPECT_NE(report.find("\"" + file.string() + "\""), std::string::npos) << report;
    EXPECT_NE(report.find("permission is refused"), std::string::npos) << report;
}

TEST(FolderItem, OpenAsTextFileFailPointRaisesTheArmedException) {
    ScratchFolder scratch;
    auto file = scratch.Write("page.html", "x");
    auto item = make<FolderItem>(file.string());
    ScopedFailPoint point(fail::OpenAsTextFile, IOException("injected", 13));
    EXPECT_THROW(item->OpenAsTextFile(), IOException);
    // The point fires once: the second call, still inside the point's scope, gives a stream.
    EXPECT_TRUE(item->OpenAsTextFile()) << "the point was armed for one pass";
}

TEST(FolderItem, ObjectsCarryTheirClassRecords) {
    auto item = make<FolderItem>("/");
    EXPECT_EQ(item->GetClass().Name(), "FolderItem");
    EXPECT_TRUE(item->GetClass().IsA(Object::Record()));
    // /proc/self/status is a readable regular file on Linux, used here only to get a
    // TextInputStream to inspect.
    auto stream = make<FolderItem>("/proc/self/status")->OpenAsTextFile();
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetClass().Name(), "TextInputStream");
}

} // namespace
