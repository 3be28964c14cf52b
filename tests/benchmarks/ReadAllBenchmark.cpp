#include "io/FolderItem.h"
#include "io/TextInputStream.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::size_t kFileSize = 64 * 1024 * 1024;

// One large file in a folder of its own, made once, read once so that the page cache holds it, and
// removed when the process ends.
class LargeFile {
public:
    LargeFile() {
        std::string folder = (std::filesystem::temp_directory_path() / "dorvo-benchmark-XXXXXX").string();
        if (!::mkdtemp(folder.data()))
            throw std::runtime_error("no folder can be made for the benchmark's file");
        m_folder = folder;
        m_path = (m_folder / "large.html").string();
        std::string block(1024 * 1024, '\0');
        for (std::size_t at = 0; at < block.size(); ++at)
            block[at] = static_cast<char>(at * 131 % 251);
        std::ofstream file(m_path, std::ios::binary);
        for (std::size_t written = 0; written < kFileSize; written += block.size())
            file.write(block.data(), static_cast<std::streamsize>(block.size()));
        if (!file.flush())
            throw std::runtime_error("the benchmark's file cannot be written");
        file.close();
        std::ifstream warm(m_path, std::ios::binary);
        while (warm.read(block.data(), static_cast<std::streamsize>(block.size())))
            ;
    }
    ~LargeFile() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    LargeFile(LargeFile const&) = delete;
    LargeFile& operator=(LargeFile const&) = delete;

    std::string const& Path() const { return m_path; }

private:
    std::filesystem::path m_folder;
    std::string m_path;
};

LargeFile const& TheFile() {
    static LargeFile const file;
    return file;
}

void ReadAll(benchmark::State& state) {
    auto item = framework::make<framework::FolderItem>(TheFile().Path());
    for (auto _ : state) {
        auto stream = item->OpenAsTextFile();
        auto text = stream->ReadAll();
        stream->Close();
        if (text.size() != kFileSize)
            state.SkipWithError("ReadAll gave a short text");
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

// The floor: one read() into a buffer of the file's size, with nothing around it.
void PlainRead(benchmark::State& state) {
    auto const& path = TheFile().Path();
    for (auto _ : state) {
        int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        auto buffer = std::make_unique_for_overwrite<char[]>(kFileSize);
        auto count = ::read(descriptor, buffer.get(), kFileSize);
        ::close(descriptor);
        if (count != static_cast<ssize_t>(kFileSize))
            state.SkipWithError("read() gave a short count");
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

// The same read into a buffer that asks for huge pages, as ReadAll's large buffers do: what is left between
// this and ReadAll is the stream's own cost.
void PlainReadIntoHugePages(benchmark::State& state) {
    auto const& path = TheFile().Path();
    for (auto _ : state) {
        int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        auto buffer = std::make_unique_for_overwrite<char[]>(kFileSize);
        auto const pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        auto const begin =
            (reinterpret_cast<std::uintptr_t>(buffer.get()) + pageSize - 1) / pageSize * pageSize;
        auto const end = (reinterpret_cast<std::uintptr_t>(buffer.get()) + kFileSize) / pageSize * pageSize;
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
        auto count = ::read(descriptor, buffer.get(), kFileSize);
        ::close(descriptor);
        if (count != static_cast<ssize_t>(kFileSize))
            state.SkipWithError("read() gave a short count");
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainReadIntoHugePages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadAll)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
