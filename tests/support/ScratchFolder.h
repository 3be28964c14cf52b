#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace testing_support {

// A new empty folder in the system's temporary folder, removed with all it holds when the test is done.
// Paths given to its helpers are relative to it; missing folders on the way are made.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dorvo-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no scratch folder can be made in " + pattern);
        m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(ScratchFolder const&) = delete;
    ScratchFolder& operator=(ScratchFolder const&) = delete;

    std::filesystem::path const& Path() const { return m_path; }
    std::filesystem::path operator/(std::filesystem::path const& relative) const { return m_path / relative; }

    std::filesystem::path Write(std::filesystem::path const& relative, std::string_view bytes) const {
        auto path = m_path / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file.flush())
            throw std::runtime_error("cannot write " + path.string());
        return path;
    }

    std::filesystem::path MakeFolder(std::filesystem::path const& relative) const {
        auto path = m_path / relative;
        std::filesystem::create_directories(path);
        return path;
    }

    // A symbolic link at `relative` that leads to `target`, which is taken as it is written.
    std::filesystem::path Link(std::filesystem::path const& relative,
                               std::filesystem::path const& target) const {
        auto path = m_path / relative;
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::create_symlink(target, path);
        return path;
    }

private:
    std::filesystem::path m_path;
};

} // namespace testing_support
