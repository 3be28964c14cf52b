#include "io/FailPoints.h"
#include "io/FileDescriptor.h"
#include "io/FolderItem.h"
#include "run/RunScoped.h"
#include "runtime/Exceptions.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

namespace framework {

namespace {

// The run's private folder, made on the run's first temporary item and removed, with everything in it, when
// the run ends. Items may be asked for from any thread, hence the mutex.
struct TemporaryFolders {
    // Removing files needs nothing of the toolkit: the folder goes when the display went away too.
    static constexpr bool kFinishNeedsNoToolkit = true;

    std::mutex mutex;
    // The folder of the current run; "" until its first temporary item.
    std::string current;

    TemporaryFolders() = default;
    TemporaryFolders(TemporaryFolders const&) = delete;
    TemporaryFolders& operator=(TemporaryFolders const&) = delete;
    // A run that ended without finishing still leaves nothing behind.
    ~TemporaryFolders() { Finish(); }

    void Finish() {
        std::string folder;
        {
            std::lock_guard lock(mutex);
            folder.swap(current);
        }
        // remove_all does not follow symbolic links, so whatever was put in the folder cannot lead it out.
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }
};

TemporaryFolders& Folders() {
    static RunScoped<TemporaryFolders> folders;
    return *folders;
}

[[noreturn]] void RaiseCannotMake(std::string const& what, std::string const& where, int errorNumber) {
    throw IOException("No temporary " + what + " can be made in " + where + ": " +
                          std::generic_category().message(errorNumber),
                      errorNumber);
}

// The system's temporary folder as an absolute path, so that the run's folder is removed from there
// whatever the current folder is by then.
std::string SystemTemporaryFolder() {
    char const* folder = std::getenv("TMPDIR");
    std::string path = folder && *folder ? folder : "/tmp";
    std::error_code error;
    if (auto absolute = std::filesystem::absolute(path, error); !error)
        path = absolute.string();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The current run's folder, made on its first call in the run. Called with the mutex held.
std::string const& RunFolder(TemporaryFolders& folders) {
    if (!folders.current.empty())
        return folders.current;
    auto system = SystemTemporaryFolder();
    auto path = (system == "/" ? std::string() : system) + "/dorvo-XXXXXX";
    // mkdtemp picks a name no one else has and makes the folder with mode 0700 in the same step: no other
    // user can enter it, so nothing can be planted beside the run's items.
    if (!::mkdtemp(path.data()))
        RaiseCannotMake("folder", system, errno);
    folders.current = std::move(path);
    return folders.current;
}

} // namespace

Ref<FolderItem> GetTemporaryFolderItem() {
    fail::TemporaryFolderItem.Pass();
    std::string path;
    {
        auto& folders = Folders();
        std::lock_guard lock(folders.mutex);
        auto const& folder = RunFolder(folders);
        path = folder + "/item-XXXXXX";
        // mkostemp picks a name no one else has and creates the file with mode 0600 in the same step.
        FileDescriptor file(::mkostemp(path.data(), O_CLOEXEC));
        if (!file.IsOpen())
            RaiseCannotMake("file", folder, errno);
    }
    return make<FolderItem>(std::move(path));
}

} // namespace framework
