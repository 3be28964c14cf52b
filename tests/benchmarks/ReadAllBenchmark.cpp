/*
 * Compares reading a whole file through the framework's FolderItem and text stream with a bare
 * read() of the same file, at each size in kPageSizes. PathOfFile makes one file per size the
 * first time that size is asked for, and all benchmarks of that size share it, so each timed loop
 * only opens, reads and closes. PlainRead runs twice, once with ordinary pages and once with a
 * buffer advised to use huge pages. Every benchmark reports bytes read per iteration and measures
 * wall time in microseconds.
 */
#include "io/FolderItem.h"
#include "io/TextInputStream.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The page sizes a display shows, from a small page to a very large one.
constexpr std::int64_t kKiB = 1024;
constexpr std::int64_t kMiB = 1024 * kKiB;
// The sizes in bytes are 10240, 1048576, 10485760 and 209715200; they are std::int64_t because
// that is what benchmark::Arg takes.
constexpr std::int64_t kPageSizes[] = {10 * kKiB, 1 * kMiB, 10 * kMiB, 200 * kMiB};

// A file of a given size in a folder of its own, made once, read once so that the page cache holds it, and
// removed when the process ends.
class PageFile {
public:
    explicit PageFile(std::size_t size) {
        std::string folder = (std::filesystem::temp_directory_path() / "dorvo-benchmark-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, so it writes through folder.data(), and
        // each PageFile gets a folder no other run shares.
        if (!::mkdtemp(folder.data()))
            throw std::runtime_error("no folder can be made for the benchmark's file");
        m_folder = folder;
        m_path = (m_folder / "page.html").string();
        // The pattern block is at most 1 MiB, and larger files repeat it: a 10 MiB file takes ten
        // whole-block writes, while a 10 KiB file takes a single 10240-byte write.
        std::string block(std::min<std::size_t>(size, kMiB), '\0');
        for (std::size_t at = 0; at < block.size(); ++at)
            block[at] = static_cast<char>(at * 131 % 251);
        std::ofstream file(m_path, std::ios::binary);
        for (std::size_t written = 0; written < size; written += block.size())
            file.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), size - written)));
        if (!file.flush())
            throw std::runtime_error("the benchmark's file cannot be written");
        file.close();
        std::ifstream warm(m_path, std::ios::binary);
        // The block buffer is reused as scratch space, and the loop ends when a read comes up
        // short at the end of the file.
        while (warm.read(block.data(), static_cast<std::streamsize>(block.size())))
            ;
    }
    ~PageFile() {
        std::error_code ignored;
        // This overload reports failure through the error code instead of throwing, so the
        // destructor cannot throw while the process ends.
        std::filesystem::remove_all(m_folder, ignored);
    }
    // Copying is off because each copy would remove the same folder in its destructor.
    PageFile(PageFile const&) = delete;
    PageFile& operator=(PageFile const&) = delete;

    std::string const& Path() const { return m_path; }

private:
    std::filesystem::path m_folder;
    std::string m_path;
};

std::string const& PathOfFile(std::size_t size) {
    // This map is static, so each size's file lives until the process exits and is made only once.
    static std::map<std::size_t, std::unique_ptr<PageFile>> files;
    auto& file = files[size];
    if (!file)
        file = std::make_unique<PageFile>(size);
    return file->Path();
}

void ReadAll(benchmark::State& state) {
    auto const size = static_cast<std::size_t>(state.range(0));
    // The item is made outside the loop, so only opening, ReadAll and Close are timed.
    auto item = framework::make<framework::FolderItem>(PathOfFile(size));
    for (auto _ : state) {
        auto stream = item->OpenAsTextFile();
        auto text = stream->ReadAll();
        stream->Close();
        if (text.size() != size)
            state.SkipWithError("ReadAll gave a short text");
        // DoNotOptimize keeps the compiler from dropping the read whose result is otherwise
        // unused.
        benchmark::DoNotOptimize(text.data());
    }
    // Multiplying the iterations by the size lets the report show throughput.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

enum class Pages { Ordinary, Huge };

// The floor: one read() into a buffer of the file's size, with nothing around it; with Pages::Huge the
// buffer asks for huge pages first, which shows what a buffer backed by them gains.
void PlainRead(benchmark::State& state, Pages pages) {
    auto const size = static_cast<std::size_t>(state.range(0));
    auto const& path = PathOfFile(size);
    for (auto _ : state) {
        int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // The buffer is left uninitialised, so no zeroing is timed.
        auto buffer = std::make_unique_for_overwrite<char[]>(size);
        if (pages == Pages::Huge) {
            auto const pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
            // madvise needs a page-aligned range, so the start is rounded up and the end rounded
            // down. With 4096-byte pages, a buffer at 0x1010 of 10240 bytes gives begin 0x2000 and
            // end 0x3000, which is one page.
            auto const begin =
                (reinterpret_cast<std::uintptr_t>(buffer.get()) + pageSize - 1) / pageSize * pageSize;
            auto const end = (reinterpret_cast<std::uintptr_t>(buffer.get()) + size) / pageSize * pageSize;
            // When the buffer holds no whole page, nothing is advised.
            if (end > begin)
                ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
        }
        auto count = ::read(descriptor, buffer.get(), size);
        ::close(descriptor);
        if (count != static_cast<ssize_t>(size))
            state.SkipWithError("read() gave a short count");
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void PageSizes(benchmark::internal::Benchmark* benchmark) {
    for (auto size : kPageSizes)
        benchmark->Arg(size);
}

// BENCHMARK_CAPTURE adds the tag to the name and passes Pages as the extra argument. Real time is
// used because a read spends its time in the kernel, not in this thread's CPU time.
BENCHMARK_CAPTURE(PlainRead, OrdinaryPages, Pages::Ordinary)
    ->Apply(PageSizes)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(PlainRead, HugePages, Pages::Huge)
    ->Apply(PageSizes)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(ReadAll)->Apply(PageSizes)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
