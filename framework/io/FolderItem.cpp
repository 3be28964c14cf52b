#include "io/FolderItem.h"

#include "io/FailPoints.h"
#include "io/FileDescriptor.h"
#include "io/TextInputStream.h"
#include "runtime/Exceptions.h"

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
    if (!file.IsOpen())
        return nullptr;
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return nullptr;
    int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return nullptr;
    return make<TextInputStream>(std::move(file));
}

ClassRecord& FolderItem::Record() {
    // Built once even when the first items are made on several threads at the same time.
    static ClassRecord& record = ClassRecord::Make(&Object::Record()).SetName("FolderItem");
    return record;
}

} // namespace framework
