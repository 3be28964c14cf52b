#pragma once

#include "runtime/FailPoint.h"

// The fail points of the file layer, by the operation they sit in. A test arms one to make that operation
// raise a chosen exception (or, where the operation can give nil, give nil).
namespace framework::fail {

inline FailPoint FolderItemChild{"FolderItem.Child"}; // can give nil
inline FailPoint OpenAsTextFile{"FolderItem.OpenAsTextFile"};
inline FailPoint ReadAll{"TextInputStream.ReadAll"};
inline FailPoint StreamClose{"TextInputStream.Close"};
inline FailPoint TemporaryFolderItem{"GetTemporaryFolderItem"};

} // namespace framework::fail
