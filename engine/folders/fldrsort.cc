/*
 * Compares two folders, or sorts an array of them, by name, date or order number. A sort settles
 * its mode, publishes it through a scope object for FldrSortMode and FldrCompareFolders to read,
 * gathers every key, sorts the keys and writes the addresses back last. The sort itself works on
 * the gathered keys and does not call FldrCompareFolders.
 */
#include "engine/folders/fldrsort.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/texthelp.h"
#include "classlib/services/errchain.h"
#include "engine/folders/accessfolder.h"

namespace {

FLDR_SORT_MODE g_sortMode = FLDR_SORT_ORDER;

// The mode back to order numbers on every way out of a sort.
struct SortModeScope {
    explicit SortModeScope(FLDR_SORT_MODE mode) { g_sortMode = mode; }
    ~SortModeScope() { g_sortMode = FLDR_SORT_ORDER; }
    SortModeScope(const SortModeScope&) = delete;
    SortModeScope& operator=(const SortModeScope&) = delete;
};

// Compares instead of subtracting, because a difference of two 32-bit values can overflow. The
// cast makes 0xFFFFFFFF count as -1, so it comes before 1.
int Signed3Way(uint32_t a, uint32_t b)
{
    const auto x = static_cast<int32_t>(a);
    const auto y = static_cast<int32_t>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// A folder with its sort key.
struct Keyed {
    uint32_t folder;
    std::string name;
    uint32_t number;
};

}  // namespace

FLDR_SORT_MODE FldrSortMode()
{
    return g_sortMode;
}

int FldrCompareFolders(ACCESS_FOLDER* store, uint32_t a, uint32_t b)
{
    switch (g_sortMode) {
    case FLDR_SORT_NAME: {
        const char* x = store->GetFolderName(a);
        // The first name is copied before the second is read, so the comparison does not rely on
        // the first pointer staying valid across the second call.
        const std::string first = x ? x : "";
        const char* y = store->GetFolderName(b);
        return StrCmpIC(first.c_str(), y ? y : "");
    }
    case FLDR_SORT_DATE:
        return Signed3Way(store->GetFolderDate(a), store->GetFolderDate(b));
    default:
        return Signed3Way(store->GetFolderOrder(a), store->GetFolderOrder(b));
    }
}

bool FldrSortFolders(ACCESS_FOLDER* store, DBA_ARRAY* folders, int type)
{
    // Name is the last resort: type 2 in a store without dates falls to the second test and gets
    // order numbers, and stays at name when those are missing too.
    FLDR_SORT_MODE mode = FLDR_SORT_NAME;
    if (type == FLDR_SORT_DATE && store->IsDateActual())
        mode = FLDR_SORT_DATE;
    else if (type != FLDR_SORT_NAME && store->IsOrderActual())
        mode = FLDR_SORT_ORDER;
    const SortModeScope scope(mode);

    // Errors already on the chain are the caller's; only a new one stops.
    const ERRORS* before = ERRORS::GetLastErrors();
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<size_t>(folders->GetSize()));
    for (int i = 0; i < folders->GetSize(); ++i) {
        const uint32_t folder = folders->GetAt(i);
        Keyed key{folder, {}, 0};
        if (mode == FLDR_SORT_NAME) {
            const char* name = store->GetFolderName(folder);
            key.name = name ? name : "";
        } else {
            key.number = mode == FLDR_SORT_DATE ? store->GetFolderDate(folder) : store->GetFolderOrder(folder);
        }
        if (ERRORS::GetLastErrors() != before)
            return false;
        keyed.push_back(std::move(key));
    }
    // std::sort is not stable, so folders with equal keys may change places.
    std::sort(keyed.begin(), keyed.end(), [mode](const Keyed& a, const Keyed& b) {
        return mode == FLDR_SORT_NAME ? StrCmpIC(a.name.c_str(), b.name.c_str()) < 0
                                      : Signed3Way(a.number, b.number) < 0;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        folders->SetAt(static_cast<int>(i), keyed[i].folder);
    return mode != FLDR_SORT_ORDER;
}
