#pragma once

#include "runtime/ClassRecord.h"

#include <cstdint>
#include <string>

namespace framework {

// Reads a text file. The stream owns its file descriptor and closes it at the latest when it is destroyed.
class TextInputStream final : public Object {
public:
    // Takes over `fileDescriptor`, open for reading.
    explicit TextInputStream(int fileDescriptor);
    ~TextInputStream() override;
    TextInputStream(TextInputStream const&) = delete;
    TextInputStream& operator=(TextInputStream const&) = delete;

    // The rest of the file in one pass, bytes unchanged: no encoding is named or applied, and there is no
    // limit of the stream's own. A read error raises IOException carrying the error number, which
    // LastErrorCode then gives too.
    std::string ReadAll();

    void Close();
    bool IsClosed() const { return m_fileDescriptor < 0; }
    // The error number of the last failed operation; 0 when none failed.
    std::int64_t LastErrorCode() const { return m_lastErrorCode; }

    static ClassRecord& Record();

private:
    int m_fileDescriptor;
    std::int64_t m_lastErrorCode{0};
};

} // namespace framework
