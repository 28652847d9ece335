#pragma once

#include "orv/String.h"

namespace vantrel {

// Creates a folder and every missing parent (mode 0700: everything below the program's folders is the
// user's own). True when the folder exists afterwards.
bool CreateFolderTree(const Orv::CString& path);

// Deletes a folder with everything in it. Symbolic links are removed, never followed, so nothing outside
// the folder is touched; a path that is itself a link loses only the link. True when the folder is gone.
bool DeleteFolder(const Orv::CString& path);

}  // namespace vantrel
