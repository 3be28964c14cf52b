#include "io/FolderItem.h"

#include "io/FailPoints.h"
#include "io/FileDescriptor.h"
#include "io/TextInputStream.h"
#include "run/Dispatch.h"
#include "runtime/Exceptions.h"
#include "runtime/LazyClassRecord.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <system_error>

namespace framework {

namespace {

// The absolute form of `path` with its redundant parts dropped; "" stays "".
std::string Normalised(std::string const& path) {
    if (path.empty())
        return path;
    std::string absolute = path;
    if (absolute.front() != '/') {
        std::error_code error;
        auto current = std::filesystem::current_path(error);
        if (!error)
            absolute = current.string() + "/" + absolute;
    }
    std::string result;
    std::size_t start = 0;
    while (start <= absolute.size()) {
        auto end = absolute.find('/', start);
        if (end == std::string::npos)
            end = absolute.size();
        auto component = std::string_view(absolute).substr(start, end - start);
        // ".." stays: when the part before it is an alias of a folder, ".." leads up from the alias's
        // target, so dropping both (as a lexical normaliser would) could name another file.
        if (!component.empty() && component != ".") {
            result += '/';
            result += component;
        }
        start = end + 1;
    }
    return result.empty() ? "/" : result;
}

std::string JoinPath(std::string const& folder, std::string_view name) {
    std::string path = folder == "/" ? std::string() : folder;
    path += '/';
    path += name;
    return path;
}

// The real path of what `path` leads to; "" when it leads nowhere (a broken or looping alias).
std::string RealPath(std::string const& path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

bool NamesAChild(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// The operator learns why a file that is there gives no stream; the caller only sees nil. A missing file
// is not reported: whoever needed it says so in its own words.
void ReportUnreadable(std::string const& path, int errorNumber) {
    if (errorNumber == ENOENT || errorNumber == ENOTDIR)
        return;
    std::string reason = errorNumber == EACCES || errorNumber == EPERM
                             ? "permission is refused"
                             : std::generic_category().message(errorNumber);
    ReportToOperator("The file \"" + path + "\" cannot be read: " + reason);
}

std::string_view KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "it is a folder";
    if (S_ISFIFO(mode))
        return "it is a FIFO (a named pipe)";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device";
    if (S_ISSOCK(mode))
        return "it is a socket";
    return "it is not a regular file";
}

void ReportNotAFile(std::string const& path, mode_t mode) {
    ReportToOperator("The file \"" + path + "\" cannot be read: " + std::string(KindOf(mode)));
}

} // namespace

FolderItem::FolderItem(std::string nativePath)
    : m_nativePath(Normalised(nativePath)) {}

std::string FolderItem::Name() const {
    return m_nativePath.substr(m_nativePath.rfind('/') + 1);
}

bool FolderItem::Exists() const {
    struct stat status {};
    return !m_nativePath.empty() && ::stat(m_nativePath.c_str(), &status) == 0;
}

bool FolderItem::IsFolder() const {
    struct stat status {};
    return !m_nativePath.empty() && ::stat(m_nativePath.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

Ref<FolderItem> FolderItem::Parent() const {
    if (m_nativePath.empty() || m_nativePath == "/")
        return nullptr;
    auto slash = m_nativePath.rfind('/');
    return make<FolderItem>(slash == 0 ? std::string("/") : m_nativePath.substr(0, slash));
}

Ref<FolderItem> FolderItem::Child(std::string_view name, bool followAlias) const {
    if (fail::FolderItemChild.Pass())
        return nullptr;
    if (m_nativePath.empty())
        throw NilObjectException("An item that stands for nothing has no child \"" + std::string(name) +
                                 "\"");
    if (!NamesAChild(name))
        throw NilObjectException("\"" + std::string(name) + "\" names no child of " + m_nativePath);
    auto path = JoinPath(m_nativePath, name);
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return nullptr;
    if (!S_ISLNK(status.st_mode))
        return make<FolderItem>(std::move(path));
    if (!followAlias)
        return ::stat(path.c_str(), &status) == 0 ? make<FolderItem>(std::move(path)) : nullptr;
    auto target = RealPath(path);
    return target.empty() ? nullptr : make<FolderItem>(std::move(target));
}

Ref<TextInputStream> FolderItem::OpenAsTextFile() const {
    fail::OpenAsTextFile.Pass();
    if (m_nativePath.empty())
        return nullptr;
    // Opening without blocking keeps a pipe without a writer from stopping the caller; the check below
    // turns such files away.
    FileDescriptor file(::open(m_nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat status {};
    if (!file.IsOpen()) {
        int const errorNumber = errno;
        // A socket refuses to be opened at all; it is named as what it is.
        if (errorNumber == ENXIO && ::stat(m_nativePath.c_str(), &status) == 0)
            ReportNotAFile(m_nativePath, status.st_mode);
        else
            ReportUnreadable(m_nativePath, errorNumber);
        return nullptr;
    }
    if (::fstat(file.Get(), &status) != 0) {
        ReportUnreadable(m_nativePath, errno);
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        ReportNotAFile(m_nativePath, status.st_mode);
        return nullptr;
    }
    int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ReportUnreadable(m_nativePath, errno);
        return nullptr;
    }
    return make<TextInputStream>(std::move(file));
}

ClassRecord& FolderItem::Record() {
    static LazyClassRecord record;
    return record.Get(&Object::Record, [](ClassRecord& self) { self.SetName("FolderItem"); });
}

} // namespace framework
