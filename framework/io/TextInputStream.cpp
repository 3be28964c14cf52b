#include "io/TextInputStream.h"

#include "io/FailPoints.h"
#include "runtime/Exceptions.h"
#include "runtime/LazyClassRecord.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace framework {

namespace {

// How much a buffer grows by, at least, when the file turns out longer than its size said.
constexpr std::size_t kGrowthStep = 64 * 1024;

// What is left to read: the file's size past the current offset, or 0 when the size says nothing (a file
// whose size the system does not report).
std::size_t BytesLeft(int descriptor, struct stat const& status) {
    auto offset = ::lseek(descriptor, 0, SEEK_CUR);
    if (offset < 0 || status.st_size <= offset)
        return 0;
    return static_cast<std::size_t>(status.st_size - offset);
}

// Backs a large buffer with huge pages where the system offers them on request, before it is first touched:
// the read benchmark takes seconds to read a 200 MiB page into fresh 4 KiB pages, each a fault of its own,
// and a tenth of that into huge pages; at the sizes of ordinary pages it makes no difference either way.
void AdviseHugePages(char* data, std::size_t size) {
    constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
    if (size < 2 * kHugePage)
        return;
    auto const pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    auto const begin = (reinterpret_cast<std::uintptr_t>(data) + pageSize - 1) / pageSize * pageSize;
    auto const end = (reinterpret_cast<std::uintptr_t>(data) + size) / pageSize * pageSize;
    // Only a hint: where huge pages are not offered the buffer simply keeps ordinary ones.
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace

TextInputStream::TextInputStream(FileDescriptor file)
    : m_file(std::move(file)) {}

TextInputStream::~TextInputStream() = default;

std::string TextInputStream::ReadAll() {
    fail::ReadAll.Pass();
    m_lastErrorCode = 0;
    if (!m_file.IsOpen())
        RaiseError(EBADF, "The stream is closed");
    struct stat status {};
    if (::fstat(m_file.Get(), &status) != 0)
        RaiseError(errno, "The file's size cannot be read");

    std::string text;
    try {
        // One buffer of the file's size, and one byte beyond it, so that the read that meets the end of the
        // file needs no more room; it grows only for a file that grew.
        text.reserve(BytesLeft(m_file.Get(), status) + 1);
        AdviseHugePages(text.data(), text.capacity());
        text.resize(text.capacity());
        std::size_t filled = 0;
        for (;;) {
            if (filled == text.size())
                text.resize(text.size() + std::max(text.size(), kGrowthStep));
            auto count = ::read(m_file.Get(), text.data() + filled, text.size() - filled);
            if (count == 0)
                break;
            if (count < 0) {
                if (errno == EINTR)
                    continue;
                RaiseError(errno, "Reading the file failed");
            }
            filled += static_cast<std::size_t>(count);
        }
        text.resize(filled);
    } catch (std::bad_alloc const&) {
        RaiseError(ENOMEM, "The file does not fit in memory");
    } catch (std::length_error const&) {
        RaiseError(ENOMEM, "The file does not fit in memory");
    }
    return text;
}

void TextInputStream::Close() {
    fail::StreamClose.Pass();
    m_lastErrorCode = 0;
    if (!m_file.IsOpen())
        return;
    // The descriptor is released whatever close() reports, so it is never closed twice; on Linux an
    // interrupted close has closed it too.
    if (::close(m_file.Release()) != 0 && errno != EINTR)
        RaiseError(errno, "Closing the file failed");
}

void TextInputStream::RaiseError(int errorNumber, char const* what) {
    m_lastErrorCode = errorNumber;
    throw IOException(std::string(what) + ": " + std::generic_category().message(errorNumber), errorNumber);
}

ClassRecord& TextInputStream::Record() {
    static LazyClassRecord record;
    return record.Get(&Object::Record, [](ClassRecord& self) { self.SetName("TextInputStream"); });
}

} // namespace framework
