// Putting a freshly built base in place: the fresh folder (beside the
// target, in the same parent) and the target are exchanged in one step
// while the administrator lock "~DbLock.flg" of the target is held, the
// parent folder is synced so the exchange is durable, and then the old
// base (now under the fresh folder's name) is removed. A crash at any
// moment leaves the target naming the old base or the new one, whole. A
// target that does not exist yet is simply renamed into place.
//
// All file work goes through the OS seam (platform/win/osenv.h).
#pragma once

#include <string>

// The lock file's name in a base's root folder.
extern const char kBaseLockName[];

// 0 or an errno value with why set; on failure the target is as it was
// (an exchange whose sync failed is undone) and the fresh folder is left
// for the caller to remove. After a swap whose old base could not be
// removed, 0 with why set.
int ClSwapBase(const std::string& fresh, const std::string& target, std::string* why);

// Removes a folder with everything in it (links are removed, not
// followed). 0 or the first failure's errno value.
int ClRemoveTree(const std::string& path);
