#pragma once

#include "io/FileDescriptor.h"
#include "runtime/ClassRecord.h"

#include <cstdint>
#include <string>

namespace framework {

// Reads a text file. The stream owns its file descriptor and closes it at the latest when it is destroyed.
class TextInputStream final : public Object {
public:
    // Takes over `file`, open for reading.
    explicit TextInputStream(FileDescriptor file);
    ~TextInputStream() override;
    TextInputStream(TextInputStream const&) = delete;
    TextInputStream& operator=(TextInputStream const&) = delete;

    // The rest of the file in one pass, bytes unchanged: no encoding is named or applied, and there is no
    // limit of the stream's own. The buffer is sized from the file's size; a file that grows or shrinks
    // while it is read gives what was there to read. A read error, or a closed stream, raises IOException
    // carrying the error number, which LastErrorCode then gives too.
    std::string ReadAll();

    // Closing a closed stream does nothing. A failed close raises IOException carrying the error number;
    // the descriptor is released all the same.
    void Close();
    bool IsClosed() const { return !m_file.IsOpen(); }
    // The error number of the last operation; 0 when it succeeded.
    std::int64_t LastErrorCode() const { return m_lastErrorCode; }

    static ClassRecord& Record();

private:
    [[noreturn]] void RaiseError(int errorNumber, char const* what);

    FileDescriptor m_file;
    std::int64_t m_lastErrorCode{0};
};

} // namespace framework
