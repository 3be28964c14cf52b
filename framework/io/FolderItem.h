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
    explicit FolderItem(std::string nativePath);

    // The absolute path; "" for an item that stands for nothing.
    std::string const& NativePath() const { return m_nativePath; }
    std::string Name() const;
    bool Exists() const;
    bool IsFolder() const;

    // The folder that holds the item; nil for the root.
    Ref<FolderItem> Parent() const;

    // The item named `name` in this folder, following it when it is an alias and `followAlias` is true.
    // Nil when no such child exists (a broken alias included). An empty name, or one that holds a path
    // separator, makes no child item at all and raises NilObjectException.
    Ref<FolderItem> Child(std::string_view name, bool followAlias = true) const;

    // A stream that reads the file from its start; nil when the file cannot be opened for reading (it does
    // not exist, is a folder, or access is refused).
    Ref<TextInputStream> OpenAsTextFile() const;

    static ClassRecord& Record();

private:
    std::string m_nativePath;
};

// A new empty file, private to the user (mode 0600), in the system's temporary folder. The framework
// removes every temporary item it made when the run ends.
Ref<FolderItem> GetTemporaryFolderItem();

} // namespace framework
