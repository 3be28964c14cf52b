#include "io/FailPoints.h"
#include "io/FileDescriptor.h"
#include "io/FolderItem.h"
#include "runtime/Exceptions.h"
#include "runtime/Runtime.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace framework {

namespace {

// The temporary items made and not yet removed, and the finaliser of the current run that removes them.
struct TemporaryItems {
    std::mutex mutex;
    std::vector<std::string> paths;
    // Expires when the run's finaliser has run or was dropped with the run, which is how the next
    // temporary item knows that it must register a finaliser again.
    std::weak_ptr<void> finaliser;
};

TemporaryItems& Items() {
    static TemporaryItems items;
    return items;
}

void RemoveTemporaryItems() {
    std::vector<std::string> paths;
    {
        std::lock_guard lock(Items().mutex);
        paths.swap(Items().paths);
    }
    for (auto const& path : paths)
        std::remove(path.c_str());
}

void Register(std::string path) {
    auto& items = Items();
    std::lock_guard lock(items.mutex);
    items.paths.push_back(std::move(path));
    if (items.finaliser.expired()) {
        auto token = std::make_shared<bool>(true);
        items.finaliser = token;
        _RuntimeAddFinaliser([token] { RemoveTemporaryItems(); });
    }
}

// The folder's absolute path, so that the item is removed from there whatever the current folder is by
// then.
std::string TemporaryFolder() {
    char const* folder = std::getenv("TMPDIR");
    std::string path = folder && *folder ? folder : "/tmp";
    std::error_code error;
    if (auto absolute = std::filesystem::absolute(path, error); !error)
        path = absolute.string();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

Ref<FolderItem> GetTemporaryFolderItem() {
    fail::TemporaryFolderItem.Pass();
    auto folder = TemporaryFolder();
    auto path = (folder == "/" ? std::string() : folder) + "/dorvo-XXXXXX";
    // mkostemp picks a name no one else has and creates the file with mode 0600 in the same step.
    FileDescriptor file(::mkostemp(path.data(), O_CLOEXEC));
    if (!file.IsOpen()) {
        int errorNumber = errno;
        throw IOException("No temporary file can be made in " + folder + ": " +
                              std::generic_category().message(errorNumber),
                          errorNumber);
    }
    Register(path);
    return make<FolderItem>(std::move(path));
}

} // namespace framework
