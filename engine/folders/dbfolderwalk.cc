// DB_FOLDER: walking the tree from a path and finding the next folder
// whose name holds a text.
#include "classlib/services/errchain.h"
#include "classlib/services/sfctext.h"
#include "engine/folders/dbfolder.h"
#include "engine/store/fldrerror.h"
#include "engine/folders/fldrpath.h"

namespace {

// Searches the folder tree onward from a given position. GetFolderBySubstr packs the text and
// flags into a SubstrSearch, EnumerateFolderTree loads the path into a FLDR_PATH and walks it, and
// MatchName passes the folders it is given back to FindSubstrInName. The path is both input and
// output: a hit replaces it with the way to the folder found, so the next call can go on from
// there.
constexpr uint16_t kFldrSubstr = 7055;
constexpr uint16_t kFldrNameSearch = 7056;
constexpr uint16_t kFldrWalk = 7067;
// Flags of the walk: backward, the path's last folder tried first (name
// search only), and on from the top of the tree up to the path.
constexpr uint32_t kFldrWalkBackward = 0x8;
constexpr uint32_t kFldrWalkSelfFirst = 0x10;
constexpr uint32_t kFldrWalkWrap = 0x20;

// Carries the search through the callback's untyped pointer. It lives on the stack of
// GetFolderBySubstr, which is enough because the walk ends before that method returns.
struct SubstrSearch {
    DB_FOLDER* store;
    const char* text;
    uint32_t flags;
};

int MatchName(uint32_t folder, uint32_t, int, void* user)
{
    auto* search = static_cast<SubstrSearch*>(user);
    return search->store->FindSubstrInName(folder, search->text, search->flags);
}

}  // namespace

// Returns the last folder of the new path, or 0 for no hit as well as for an error, so callers
// must ask IsError. An empty path starts at the root, which stays in it even when nothing is
// found.
uint32_t DB_FOLDER::EnumerateFolderTree(DBA_ARRAY* path, FLDR_ENUM_CALLBACK callback, void* user, uint32_t flags,
                                        FLDR_ENUM_CALLBACK loop, void* loopUser)
{
    if (IsError() || !path || !GetFolderDb()) {
        FldrSetErrorCode(kFldrWalk, nullptr);
        return 0;
    }
    if (path->GetSize() == 0) {
        const uint32_t root = GetRootFolder();
        if (!root) {
            FldrSetErrorCode(kFldrWalk, nullptr);
            return 0;
        }
        path->Add(root);
    }
    FLDR_PATH walker(GetFolderDb());
    walker.SetDirection(!(flags & kFldrWalkBackward));
    bool ok = walker.SetSize(static_cast<int>(path->GetSize()));
    for (INT_PTR i = 0; ok && i < path->GetSize(); ++i)
        ok = walker.Push((*path)[i], true) >= 0;
    if (!ok) {
        FldrSetErrorCode(kFldrWalk, nullptr);
        return 0;
    }
    int answer = walker.EnumTree(nullptr, callback, user, loop, loopUser);
    if (answer == 0 && (flags & kFldrWalkWrap) && !IsError()) {
        walker.ReSetTree();
        // The second pass takes the caller's path as its limit, so the path must stay unchanged
        // until both passes are over.
        answer = walker.EnumTree(path, callback, user, loop, loopUser);
    }
    if (IsError()) {
        FldrSetErrorCode(kFldrWalk, nullptr);
        return 0;
    }
    if (answer == 0)
        return 0;
    path->RemoveAll();
    for (int level = 0; level <= walker.GetCurrentLevel(); ++level)
        path->Add(walker.FolderAt(level));
    return path->GetSize() ? (*path)[path->GetSize() - 1] : 0;
}

uint32_t DB_FOLDER::GetFolderBySubstr(DBA_ARRAY* path, const char* text, uint32_t flags)
{
    // An empty text or a lone "*" finds nothing and sets no error, unlike a missing path.
    if (IsError() || !text || !*text || (text[0] == '*' && !text[1]))
        return 0;
    if (!path) {
        FldrSetErrorCode(kFldrSubstr, nullptr);
        return 0;
    }
    if (path->GetSize() && (flags & kFldrWalkSelfFirst)) {
        const uint32_t last = (*path)[path->GetSize() - 1];
        // A hit here leaves the path as it is, since it already ends at this folder.
        if (FindSubstrInName(last, text, flags))
            return last;
        if (IsError()) {
            FldrSetErrorCode(kFldrSubstr, nullptr);
            return 0;
        }
    }
    SubstrSearch search{this, text, flags};
    const uint32_t found = EnumerateFolderTree(path, MatchName, &search, flags, nullptr, nullptr);
    if (IsError()) {
        FldrSetErrorCode(kFldrSubstr, nullptr);
        return 0;
    }
    return found;
}

// The inherited test goes first and the plain search of the name is the fallback. False may also
// mean the name could not be read, which only the error state shows.
int DB_FOLDER::FindSubstrInName(uint32_t folder, const char* text, uint32_t flags)
{
    if (IsError())
        return false;
    if (ACCESS_FOLDER::FindSubstrInName(folder, text, flags))
        return true;
    const char* name = GetFolderName(folder);
    if (!name) {
        FldrSetErrorCode(kFldrNameSearch, nullptr);
        return false;
    }
    return SfcTextSearch(name, text ? text : "", flags) != 0;
}
