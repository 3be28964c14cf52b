/*
 * Checks GetTemporaryFolderItem: each call in a run makes a new, empty, user-only file in one
 * folder of the run's own, which lies in TMPDIR (or in /tmp when TMPDIR is unset). That folder is
 * removed with all it holds when the run ends or the display goes away. ScopedTemporaryFolder sets
 * TMPDIR for a scope and restores it afterwards. The fixture starts TMPDIR at a scratch folder
 * after the RunFixture base is built, and the tests in this file expect TMPDIR to take effect at
 * the first item. The tests without a fixture start and end runs by hand, so that they can set
 * TMPDIR first and look at the folder after the run ends.
 */
#include "RunFixture.h"
#include "ScratchFolder.h"
#include "io/FailPoints.h"
#include "io/FolderItem.h"
#include "io/TextInputStream.h"
#include "run/Run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace framework;
using testing_support::ScratchFolder;

namespace {

// Sets TMPDIR (or unsets it, for nullopt) for the life of a scope.
class ScopedTemporaryFolder {
public:
    // The old value is copied into a string before setenv runs, since setenv may invalidate the
    // pointer getenv returned.
    explicit ScopedTemporaryFolder(std::optional<std::string> const& folder) {
        if (char const* previous = std::getenv("TMPDIR"))
            m_previous = previous;
        if (folder)
            ::setenv("TMPDIR", folder->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    // Restores the old value, or unsets TMPDIR if there was none, so a scope that unset it puts
    // back exactly what was there.
    ~ScopedTemporaryFolder() {
        if (m_previous)
            ::setenv("TMPDIR", m_previous->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    // A copy would restore TMPDIR a second time, possibly after a later scope had changed it.
    ScopedTemporaryFolder(ScopedTemporaryFolder const&) = delete;
    ScopedTemporaryFolder& operator=(ScopedTemporaryFolder const&) = delete;

private:
    std::optional<std::string> m_previous;
};

void StartRun() {
    // Static, so the argument array outlives the call. The name is the one the run puts in front
    // of its messages, as the display test expects.
    static char name[] = "dorvo-test";
    static char* arguments[] = {name, nullptr};
    testing_support::UseRecordingToolkit();
    _RuntimeInit(1, arguments, nullptr, nullptr);
}

void EndRun() {
    _RuntimeFinalise();
    _RuntimeExit();
}

class TemporaryFolderItem : public testing_support::RunFixture {
protected:
    ScratchFolder m_scratch;
    // Members are built after the RunFixture base and destroyed before it, so TMPDIR is set only
    // once the base exists, and both it and the scratch folder are gone before the base's
    // destructor runs.
    ScopedTemporaryFolder m_temporaryFolder{m_scratch.Path().string()};
};

unsigned ModeOf(std::filesystem::path const& path) {
    struct stat status {};
    // lstat rather than stat, so a link is not taken for its target. Failure gives 0, which is
    // neither a regular file nor a folder.
    if (::lstat(path.c_str(), &status) != 0)
        return 0;
    return status.st_mode;
}

TEST_F(TemporaryFolderItem, IsANewEmptyFilePrivateToTheUserInAFolderOnlyTheUserCanEnter) {
    auto item = GetTemporaryFolderItem();
    ASSERT_TRUE(item);
    auto const mode = ModeOf(item->NativePath());
    EXPECT_TRUE(S_ISREG(mode));
    // 07777 keeps the permission bits together with the setuid, setgid and sticky bits, so any
    // extra bit fails the check as well.
    EXPECT_EQ(mode & 07777, 0600u);
    EXPECT_EQ(std::filesystem::file_size(item->NativePath()), 0u);
    auto stream = item->OpenAsTextFile();
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->ReadAll(), "");

    auto folder = item->Parent();
    ASSERT_TRUE(folder);
    // The item's folder is the run's own, and that folder's parent is TMPDIR itself.
    EXPECT_EQ(folder->Parent()->NativePath(), m_scratch.Path().string()) << "the run's folder is in TMPDIR";
    auto const folderMode = ModeOf(folder->NativePath());
    EXPECT_TRUE(S_ISDIR(folderMode));
    EXPECT_EQ(folderMode & 07777, 0700u);
}

TEST_F(TemporaryFolderItem, EveryItemOfARunIsANewFileInTheRunsOneFolder) {
    auto first = GetTemporaryFolderItem();
    auto second = GetTemporaryFolderItem();
    EXPECT_NE(first->NativePath(), second->NativePath());
    EXPECT_EQ(first->Parent()->NativePath(), second->Parent()->NativePath());
    // TMPDIR must hold exactly one entry, the run's folder, even after two items.
    std::vector<std::filesystem::path> inTmpdir(std::filesystem::directory_iterator(m_scratch.Path()), {});
    EXPECT_EQ(inTmpdir, std::vector<std::filesystem::path>{first->Parent()->NativePath()})
        << "nothing of the run lies loose in TMPDIR";
}

// The display went away: nothing of the toolkit may be used, but the run's folder goes all the same, and one
// line names the display. What needs the toolkit is left undone.
TEST_F(TemporaryFolderItem, WhenTheDisplayGoesAwayTheRunsFolderIsRemovedAndNothingThatNeedsTheToolkitRuns) {
    _RunFrameworkInitialization(nullptr);
    auto const folder = GetTemporaryFolderItem()->Parent()->NativePath();
    bool toolkitFinaliserRan = false;
    // Added after framework initialisation, so under this test it stands for what needs the
    // toolkit.
    _RuntimeAddFinaliser([&] { toolkitFinaliserRan = true; });
    ::testing::internal::CaptureStderr();
    Toolkit().LoseDisplay("\":9\"");
    auto const said = ::testing::internal::GetCapturedStderr();
    // The name is printed exactly as passed, quotes included, after the run's name.
    EXPECT_EQ(said, "dorvo-test: the display \":9\" went away\n");
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_FALSE(toolkitFinaliserRan);
    _RuntimeFinalise();
    EXPECT_TRUE(toolkitFinaliserRan) << "still the run's, at its usual end";
}

TEST_F(TemporaryFolderItem, CallsFromSeveralThreadsNeverGiveTheSameItem) {
    // 8 threads times 25 items must give 200 different paths. The mutex guards only the set, so
    // the calls to GetTemporaryFolderItem run concurrently.
    constexpr int kThreads = 8;
    constexpr int kItemsPerThread = 25;
    std::mutex mutex;
    std::set<std::string> paths;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&] {
            for (int made = 0; made < kItemsPerThread; ++made) {
                auto item = GetTemporaryFolderItem();
                std::lock_guard lock(mutex);
                paths.insert(item->NativePath());
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(paths.size(), std::size_t{kThreads * kItemsPerThread});
}

TEST_F(TemporaryFolderItem, TakesARelativeTemporaryFolderFromTheCurrentFolder) {
    auto const current = std::filesystem::current_path();
    std::filesystem::current_path(m_scratch.Path());
    m_scratch.MakeFolder("relative");
    // Declared outside the block so the item outlives the scope that sets the relative TMPDIR.
    Ref<FolderItem> item;
    {
        // The trailing separator is dropped and the path is taken from the current folder: the
        // item's grandparent is the scratch folder's "relative".
        ScopedTemporaryFolder relative(std::string("relative/"));
        item = GetTemporaryFolderItem();
    }
    // The current folder is put back before any ASSERT can leave the test, so a failure does not
    // leave it changed for later tests.
    std::filesystem::current_path(current);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Parent()->Parent()->NativePath(), (m_scratch / "relative").string());
    EXPECT_TRUE(item->Exists());
}

TEST_F(TemporaryFolderItem, AnUnusableTemporaryFolderRaisesIOExceptionCarryingTheErrorNumber) {
    struct Case {
        char const* what;
        std::string tmpdir;
        int errorNumber;
    };
    auto const plainFile = m_scratch.Write("plain", "not a folder");
    // Each case must raise with the system error number: ENOENT for a missing folder, ENOTDIR for
    // a path that names a file. The message must also quote the TMPDIR value.
    Case const cases[] = {
        {"missing", (m_scratch / "missing").string(), ENOENT},
        {"a file, not a folder", plainFile.string(), ENOTDIR},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedTemporaryFolder unusable(c.tmpdir);
        try {
            GetTemporaryFolderItem();
            ADD_FAILURE() << "GetTemporaryFolderItem did not raise";
        } catch (IOException const& raised) {
            EXPECT_EQ(raised.ErrorNumber(), c.errorNumber);
            EXPECT_NE(raised.Message().find(c.tmpdir), std::string::npos) << raised.Message();
        }
    }
}

TEST_F(TemporaryFolderItem, FailPointRaisesTheArmedExceptionAndMakesNoFile) {
    ScopedFailPoint point(fail::TemporaryFolderItem, IOException("injected", 28));
    EXPECT_THROW(GetTemporaryFolderItem(), IOException);
    // The scratch folder stays empty, so the raise came before even the run's folder was made.
    EXPECT_TRUE(std::filesystem::is_empty(m_scratch.Path()));
}

TEST(TemporaryFolderItemDefault, WithoutTmpdirTheItemIsInTmp) {
    // Unset before the run starts, so the run's folder has to go in /tmp.
    ScopedTemporaryFolder unset(std::nullopt);
    StartRun();
    auto item = GetTemporaryFolderItem();
    EXPECT_EQ(item->Parent()->Parent()->NativePath(), "/tmp");
    auto folder = item->Parent()->NativePath();
    EndRun();
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// Each run removes its folder with whatever is in it when the run ends, also the folder of a run before it
// that was never finalised; the next run gets a new folder.
TEST(TemporaryFolderItemLifetime, TheRunsFolderIsRemovedWithAllItHoldsWhenTheRunEnds) {
    ScratchFolder scratch;
    ScopedTemporaryFolder tmpdir(scratch.Path().string());

    StartRun();
    auto const item = GetTemporaryFolderItem();
    auto const folder = item->Parent()->NativePath();
    // One item is left in place and one is deleted by hand, so cleanup must cope with an item that
    // is already gone.
    GetTemporaryFolderItem();
    std::filesystem::remove(GetTemporaryFolderItem()->NativePath());
    // What a page or the web engine might leave beside the items.
    std::filesystem::create_directories(folder + "/nested/deeper");
    std::ofstream(folder + "/nested/deeper/left.txt") << "left";
    // A link inside the run's folder points back at the scratch folder; removing the run's folder
    // must delete the link itself, not what it reaches.
    std::filesystem::create_symlink(scratch.Path(), folder + "/link-out");
    std::ofstream(scratch.Path() / "outside") << "not the run's";
    EndRun();
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(std::filesystem::exists(scratch.Path() / "outside")) << "a link inside is not followed";

    StartRun();
    auto const abandoned = GetTemporaryFolderItem()->Parent()->NativePath();
    // A new run starts though the one before was never finalised.
    StartRun();
    auto const next = GetTemporaryFolderItem()->Parent()->NativePath();
    EXPECT_NE(next, abandoned) << "each run has a folder of its own";
    EndRun();
    EXPECT_FALSE(std::filesystem::exists(abandoned));
    EXPECT_FALSE(std::filesystem::exists(next));
    std::filesystem::remove(scratch.Path() / "outside");
    // Once "outside" is removed nothing remains, so the nested folders and the link went along
    // with the run's folder.
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Path()));

    StartRun();
    auto const after = GetTemporaryFolderItem()->Parent()->NativePath();
    EXPECT_TRUE(std::filesystem::exists(after)) << "a run after a finalised one makes its folder anew";
    EndRun();
    EXPECT_FALSE(std::filesystem::exists(after));
}

} // namespace
