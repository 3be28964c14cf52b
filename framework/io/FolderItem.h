#pragma once

#include "runtime/ClassRecord.h"

#include <string>
#include <string_view>

namespace framework {

class TextInputStream;

// A file or folder, named by its POSIX path; the item may stand for a path that does not exist. An alias
// is a symbolic link.
class FolderItem final : public Object {
public:
    // A relative path is taken from the current folder. Repeated separators, "." components and a trailing
    // separator are dropped; ".." components are kept as written, since resolving them without the file
    // system would change what a path through an alias means.
    explicit FolderItem(std::string nativePath);

    // The absolute path; "" for an item that stands for nothing.
    std::string const& NativePath() const { return m_nativePath; }
    // The last component of the path; "" for the root and for an item that stands for nothing.
    std::string Name() const;
    // Whether a file or folder is at the path, an alias counting as what it leads to.
    bool Exists() const;
    bool IsFolder() const;

    // The folder that holds the item; nil for the root and for an item that stands for nothing.
    Ref<FolderItem> Parent() const;

    // The item named `name` in this folder. With `followAlias` true an alias gives the item of its target
    // (its real path), otherwise the item of the alias itself. Nil when no such child exists, a broken alias
    // included. A name that makes no child item at all raises NilObjectException: an empty name, ".", "..",
    // one that holds a path separator or a NUL byte, or any name asked of an item that stands for nothing.
    Ref<FolderItem> Child(std::string_view name, bool followAlias = true) const;

    // A stream that reads the file from its start; nil when the file cannot be opened for reading (it does
    // not exist, is a folder, or access is refused). Only regular files are opened: a device or a pipe could
    // block the caller or never end. When something is at the path but gives no stream, one line through
    // ReportToOperator names the file and the reason; a missing file is left to the caller to report.
    Ref<TextInputStream> OpenAsTextFile() const;

    static ClassRecord& Record();

private:
    std::string m_nativePath;
};

// A new empty file, private to the user (mode 0600), inside the run's own temporary folder. That folder is
// made on the run's first temporary item, with mode 0700, in the system's temporary folder (TMPDIR, else
// /tmp), so that nothing another user puts there lies beside the items. The framework removes the folder
// and everything in it when the run ends, whichever way it ends short of being killed. Raises IOException
// carrying the error number when the folder or the file cannot be made.
Ref<FolderItem> GetTemporaryFolderItem();

} // namespace framework
