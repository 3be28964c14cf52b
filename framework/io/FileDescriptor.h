#pragma once

#include <unistd.h>
#include <utility>

namespace framework {

// Owns one open file descriptor and closes it when it goes, so that no path of an operation, the
// exception path included, leaves a descriptor behind.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) noexcept
        : m_descriptor(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept
        : m_descriptor(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            Reset();
            m_descriptor = other.Release();
        }
        return *this;
    }
    ~FileDescriptor() { Reset(); }

    int Get() const noexcept { return m_descriptor; }
    bool IsOpen() const noexcept { return m_descriptor >= 0; }

    // Gives up the descriptor without closing it; the caller takes it over.
    int Release() noexcept { return std::exchange(m_descriptor, -1); }

    // Closes the descriptor, if any. Errors are not reported: an owner that must know them closes the
    // descriptor it released itself.
    void Reset() noexcept {
        if (m_descriptor >= 0)
            ::close(std::exchange(m_descriptor, -1));
    }

private:
    int m_descriptor{-1};
};

} // namespace framework
