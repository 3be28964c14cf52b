/*
 * Checks TextInputStream, which reads from a file descriptor it owns. ReadAll must give every byte
 * from the current offset to the end, unchanged, through short reads and interrupted reads, and a
 * failure raises IOException carrying the error number, which LastErrorCode keeps too. Streams
 * come either from OpenAsTextFile or from a FileDescriptor moved into make<TextInputStream>; the
 * second way lets a test set the offset first or hand in a socket, a pipe or a folder. Close,
 * release of the last reference and the ReadAll and StreamClose fail points are checked for how
 * they leave the descriptor and the stream's state.
 */
#include "ScratchFolder.h"
#include "io/FailPoints.h"
#include "io/FileDescriptor.h"
#include "io/FolderItem.h"
#include "io/TextInputStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace framework;
using testing_support::ScratchFolder;

namespace {

// All 256 values, NUL included, so only a comparison that counts the size can pass.
std::string AllByteValues() {
    std::string bytes;
    for (int value = 0; value < 256; ++value)
        bytes += static_cast<char>(value);
    return bytes;
}

// A pseudo-random text, so that a misplaced block shows.
std::string Patterned(std::size_t size) {
    // A fixed seed gives the same text on every run; each byte is the top byte of the state.
    std::string text(size, '\0');
    std::uint32_t state = 12345;
    for (auto& byte : text) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return text;
}

Ref<TextInputStream> Open(std::filesystem::path const& path) {
    auto stream = make<FolderItem>(path.string())->OpenAsTextFile();
    // Throws instead of asserting so that the helper can sit inside an expression; gtest reports
    // the uncaught exception as a failure.
    if (!stream)
        throw std::runtime_error("cannot open " + path.string());
    return stream;
}

bool IsOpenDescriptor(int descriptor) {
    // F_GETFD fails on a number with no open descriptor behind it; the number could be reused by a
    // later open, so tests check right after the close.
    return ::fcntl(descriptor, F_GETFD) != -1;
}

struct ContentCase {
    char const* name;
    std::string bytes;
};

TEST(TextInputStream, ReadAllGivesTheFileBytesUnchanged) {
    ContentCase const rows[] = {
        {"empty", ""},
        {"one byte", "x"},
        {"text with line ends of every kind", "a\nb\r\nc\rd\n"},
        {"every byte value, NUL and invalid UTF-8 included", AllByteValues() + "\xff\xfe\xc3(\xed\xa0\x80"},
        {"a byte order mark and trailing blanks", "\xef\xbb\xbf  page  \n\n"},
        {"larger than one growth step", Patterned(3 * 1024 * 1024 + 17)},
    };
    ScratchFolder scratch;
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        auto stream = Open(scratch.Write("file", row.bytes));
        auto text = stream->ReadAll();
        // The size is compared first and the bytes with == under EXPECT_TRUE, so a failure does
        // not print strings of several megabytes.
        EXPECT_EQ(text.size(), row.bytes.size());
        EXPECT_TRUE(text == row.bytes);
        EXPECT_EQ(stream->LastErrorCode(), 0);
        // A second ReadAll at the end gives "" rather than raising.
        EXPECT_EQ(stream->ReadAll(), "") << "the stream is at the end";
    }
}

TEST(TextInputStream, ReadAllGivesTheRestFromTheCurrentOffset) {
    ScratchFolder scratch;
    auto path = scratch.Write("file", "0123456789");
    // Offset 25 lies past the 10-byte end, which lseek allows, and gives ""; offset 4 gives
    // "456789".
    for (off_t offset : {0, 4, 10, 25}) {
        SCOPED_TRACE(offset);
        FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(file.IsOpen());
        ASSERT_EQ(::lseek(file.Get(), offset, SEEK_SET), offset);
        auto stream = make<TextInputStream>(std::move(file));
        EXPECT_EQ(stream->ReadAll(), std::string("0123456789").substr(std::min<off_t>(offset, 10)));
    }
}

// A socket reports no size and gives its bytes in short reads as the writer delivers them: the stream must
// grow its buffer and keep reading to the end.
TEST(TextInputStream, ReadAllKeepsReadingPastTheReportedSizeThroughShortReads) {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    FileDescriptor readEnd(ends[0]);
    FileDescriptor writeEnd(ends[1]);
    // 1 MiB plus 3 bytes, sent in chunks of at most 7001 bytes.
    auto const expected = Patterned(1024 * 1024 + 3);
    std::thread writer([&] {
        // MSG_NOSIGNAL: should the stream stop early and close its end, the writer ends instead of the test.
        for (std::size_t at = 0; at < expected.size();) {
            auto count = ::send(writeEnd.Get(), expected.data() + at,
                                std::min<std::size_t>(7001, expected.size() - at), MSG_NOSIGNAL);
            if (count <= 0)
                break;
            at += static_cast<std::size_t>(count);
        }
        // Closing the write end is what lets the reader see the end of the stream.
        writeEnd.Reset();
    });
    auto stream = make<TextInputStream>(std::move(readEnd));
    auto text = stream->ReadAll();
    // Closed before the join: if ReadAll had returned early, the writer's next send fails and its
    // loop ends, instead of blocking the join.
    stream->Close();
    writer.join();
    EXPECT_EQ(text.size(), expected.size());
    EXPECT_TRUE(text == expected);
}

std::atomic<int> g_signalsCaught{0};

// A read interrupted by a signal whose handler does not ask for restarting fails with EINTR; the stream
// must read on rather than report an error.
TEST(TextInputStream, ReadAllReadsOnAfterAnInterruptedRead) {
    // The counter is static, so it is reset before the handler can fire.
    g_signalsCaught = 0;
    struct sigaction action {};
    action.sa_handler = [](int) { g_signalsCaught.fetch_add(1); };
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);

    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    FileDescriptor readEnd(ends[0]);
    FileDescriptor writeEnd(ends[1]);
    // Taken on the test's own thread, which is the one that blocks in ReadAll.
    pthread_t reader = ::pthread_self();
    std::thread writer([&] {
        // The reader is blocked in read() by then, on an empty pipe.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::pthread_kill(reader, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        (void)::write(writeEnd.Get(), "after the signal", 16);
        writeEnd.Reset();
    });
    auto stream = make<TextInputStream>(std::move(readEnd));
    std::string text;
    EXPECT_NO_THROW(text = stream->ReadAll());
    writer.join();
    ::sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(text, "after the signal");
    // Exactly one signal arrived, so the text was read after a real interruption.
    EXPECT_EQ(g_signalsCaught.load(), 1);
}

TEST(TextInputStream, AReadErrorRaisesIOExceptionCarryingTheErrorNumber) {
    ScratchFolder scratch;
    // Reading a folder's descriptor fails with EISDIR.
    FileDescriptor folder(::open(scratch.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(folder.IsOpen());
    auto stream = make<TextInputStream>(std::move(folder));
    try {
        stream->ReadAll();
        ADD_FAILURE() << "ReadAll did not raise";
    } catch (IOException const& raised) {
        EXPECT_EQ(raised.ErrorNumber(), EISDIR);
        EXPECT_FALSE(raised.Message().empty());
    }
    EXPECT_EQ(stream->LastErrorCode(), EISDIR);
    stream->Close();
    // A successful close sets LastErrorCode back to 0.
    EXPECT_EQ(stream->LastErrorCode(), 0) << "the close succeeded";
}

TEST(TextInputStream, ReadingAClosedStreamRaisesIOException) {
    ScratchFolder scratch;
    auto stream = Open(scratch.Write("file", "x"));
    stream->Close();
    EXPECT_TRUE(stream->IsClosed());
    try {
        stream->ReadAll();
        ADD_FAILURE() << "ReadAll did not raise";
    } catch (IOException const& raised) {
        // A closed stream raises EBADF and does not give "".
        EXPECT_EQ(raised.ErrorNumber(), EBADF);
    }
    EXPECT_EQ(stream->LastErrorCode(), EBADF);
}

TEST(TextInputStream, CloseReleasesTheDescriptorAndACloseOfAClosedStreamDoesNothing) {
    ScratchFolder scratch;
    auto path = scratch.Write("file", "x");
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    int const descriptor = file.Get();
    auto stream = make<TextInputStream>(std::move(file));
    EXPECT_FALSE(stream->IsClosed());
    stream->Close();
    EXPECT_TRUE(stream->IsClosed());
    EXPECT_FALSE(IsOpenDescriptor(descriptor));
    // The second Close neither raises nor changes LastErrorCode.
    EXPECT_NO_THROW(stream->Close());
    EXPECT_EQ(stream->LastErrorCode(), 0);
}

TEST(TextInputStream, TheLastReleaseClosesTheDescriptor) {
    ScratchFolder scratch;
    auto path = scratch.Write("file", "x");
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    int const descriptor = file.Get();
    {
        // No Close is called; dropping the only reference at the end of the block is what closes
        // the descriptor.
        auto stream = make<TextInputStream>(std::move(file));
        EXPECT_TRUE(IsOpenDescriptor(descriptor));
    }
    EXPECT_FALSE(IsOpenDescriptor(descriptor));
}

TEST(TextInputStream, AFailedCloseRaisesIOExceptionAndStillReleasesTheDescriptor) {
    ScratchFolder scratch;
    auto path = scratch.Write("file", "x");
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    int const descriptor = file.Get();
    auto stream = make<TextInputStream>(std::move(file));
    // Closed behind the stream's back, so that the stream's own close fails with EBADF.
    ASSERT_EQ(::close(descriptor), 0);
    try {
        stream->Close();
        ADD_FAILURE() << "Close did not raise";
    } catch (IOException const& raised) {
        EXPECT_EQ(raised.ErrorNumber(), EBADF);
    }
    EXPECT_EQ(stream->LastErrorCode(), EBADF);
    // The stream counts as closed though its close failed, so it will not close that number again
    // later.
    EXPECT_TRUE(stream->IsClosed());
}

TEST(TextInputStream, FailPointsRaiseBeforeTheOperationDoesAnything) {
    ScratchFolder scratch;
    auto stream = Open(scratch.Write("file", "kept"));
    {
        ScopedFailPoint point(fail::ReadAll, IOException("injected read", 5));
        EXPECT_THROW(stream->ReadAll(), IOException);
    }
    {
        // The armed exception passes through as it is, here a RuntimeException rather than an
        // IOException.
        ScopedFailPoint point(fail::StreamClose, RuntimeException("injected close"));
        EXPECT_THROW(stream->Close(), RuntimeException);
        EXPECT_FALSE(stream->IsClosed());
    }
    // Both points raised before doing anything: the read consumed nothing and the close left the
    // stream open.
    EXPECT_EQ(stream->ReadAll(), "kept") << "the failed read consumed nothing";
    stream->Close();
    EXPECT_TRUE(stream->IsClosed());
}

} // namespace
