#include "RunFixture.h"
#include "ScratchFolder.h"
#include "io/FailPoints.h"
#include "io/FolderItem.h"
#include "io/TextInputStream.h"
#include "runtime/Runtime.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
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
    explicit ScopedTemporaryFolder(std::optional<std::string> const& folder) {
        if (char const* previous = std::getenv("TMPDIR"))
            m_previous = previous;
        if (folder)
            ::setenv("TMPDIR", folder->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    ~ScopedTemporaryFolder() {
        if (m_previous)
            ::setenv("TMPDIR", m_previous->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    ScopedTemporaryFolder(ScopedTemporaryFolder const&) = delete;
    ScopedTemporaryFolder& operator=(ScopedTemporaryFolder const&) = delete;

private:
    std::optional<std::string> m_previous;
};

void StartRun() {
    static char name[] = "dorvo-test";
    static char* arguments[] = {name, nullptr};
    _RuntimeInit(1, arguments, nullptr, nullptr);
}

void EndRun() {
    _RuntimeFinalise();
    _RuntimeExit();
}

class TemporaryFolderItem : public testing_support::RunFixture {
protected:
    ScratchFolder m_scratch;
    ScopedTemporaryFolder m_temporaryFolder{m_scratch.Path().string()};
};

TEST_F(TemporaryFolderItem, IsANewEmptyFilePrivateToTheUserInTheTemporaryFolder) {
    auto item = GetTemporaryFolderItem();
    ASSERT_TRUE(item);
    struct stat status {};
    ASSERT_EQ(::stat(item->NativePath().c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(status.st_size, 0);
    auto parent = item->Parent();
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->NativePath(), m_scratch.Path().string());
    auto stream = item->OpenAsTextFile();
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->ReadAll(), "");
}

TEST_F(TemporaryFolderItem, CallsFromSeveralThreadsNeverGiveTheSameItem) {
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
    Ref<FolderItem> item;
    {
        ScopedTemporaryFolder relative(std::string("relative/"));
        item = GetTemporaryFolderItem();
    }
    std::filesystem::current_path(current);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Parent()->NativePath(), (m_scratch / "relative").string());
    EXPECT_TRUE(item->Exists());
}

TEST_F(TemporaryFolderItem, AMissingTemporaryFolderRaisesIOExceptionCarryingTheErrorNumber) {
    ScopedTemporaryFolder missing((m_scratch / "missing").string());
    try {
        GetTemporaryFolderItem();
        ADD_FAILURE() << "GetTemporaryFolderItem did not raise";
    } catch (IOException const& raised) {
        EXPECT_EQ(raised.ErrorNumber(), ENOENT);
        EXPECT_NE(raised.Message().find((m_scratch / "missing").string()), std::string::npos)
            << raised.Message();
    }
}

TEST_F(TemporaryFolderItem, FailPointRaisesTheArmedExceptionAndMakesNoFile) {
    ScopedFailPoint point(fail::TemporaryFolderItem, IOException("injected", 28));
    EXPECT_THROW(GetTemporaryFolderItem(), IOException);
    EXPECT_TRUE(std::filesystem::is_empty(m_scratch.Path()));
}

TEST(TemporaryFolderItemDefault, WithoutTmpdirTheItemIsInTmp) {
    ScopedTemporaryFolder unset(std::nullopt);
    StartRun();
    auto item = GetTemporaryFolderItem();
    EXPECT_EQ(item->Parent()->NativePath(), "/tmp");
    auto path = item->NativePath();
    EndRun();
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Each run removes what it made when it ends, also when a run before it ended without its finalisers.
TEST(TemporaryFolderItemLifetime, EveryItemARunMadeIsRemovedWhenTheRunEnds) {
    ScratchFolder scratch;
    ScopedTemporaryFolder folder(scratch.Path().string());

    StartRun();
    auto first = GetTemporaryFolderItem()->NativePath();
    auto second = GetTemporaryFolderItem()->NativePath();
    auto removedByTheProgram = GetTemporaryFolderItem();
    std::filesystem::remove(removedByTheProgram->NativePath());
    EXPECT_TRUE(std::filesystem::exists(first));
    EndRun();
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(second));

    StartRun();
    auto abandoned = GetTemporaryFolderItem()->NativePath();
    // A new run starts without the finalisers of the one before.
    StartRun();
    auto third = GetTemporaryFolderItem()->NativePath();
    EndRun();
    EXPECT_FALSE(std::filesystem::exists(abandoned));
    EXPECT_FALSE(std::filesystem::exists(third));
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Path()));
}

} // namespace
