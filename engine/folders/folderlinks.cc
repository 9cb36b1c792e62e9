// The folder store's container links: a folder's parents, a document's
// folders.
#include "engine/folders/folderlinks.h"

#include "classlib/services/errchain.h"
#include "engine/store/fldrerror.h"
#include "recdb/dbl.h"

namespace {

constexpr uint16_t kFldrLinkCreate = 7230;
constexpr uint16_t kFldrLinkWalk = 7231;
constexpr uint16_t kFldrLinkFind = 7232;

}  // namespace

int FOLDER_INVERT_LINK::Create(DB_DATA_BASE* database)
{
    // The tests stop at the first failure, so the source and target types are set only on a link
    // already bound to the database.
    if (!database || InitObject(database, nullptr) != 0 || SetTypeSource(m_source) != 0 ||
        SetTypeTarget("Folder") != 0) {
        FldrSetErrorCode(kFldrLinkCreate, nullptr);
        return -1;
    }
    return 0;
}

uint32_t FOLDER_INVERT_LINK::GetParent(int16_t step)
{
    const int found = GetRec(step);
    if (found < 0) {
        FldrSetErrorCode(kFldrLinkWalk, nullptr);
        return 0;
    }
    // A positive result means no further owner and records nothing; a caller tells it from a
    // failure, also 0, with IsError.
    return found == 0 ? GetCurrentDba() : 0;
}

bool FOLDER_INVERT_LINK::HasOtherParent(uint32_t parent, bool* failed)
{
    *failed = false;
    // With owners 12 and 40 and parent 12, the first step passes over 12 and the next finds 40, so
    // the answer is true.
    for (int16_t step = kDblFirst;; step = kDblNext) {
        const uint32_t owner = GetParent(step);
        if (owner == 0) {
            *failed = IsError();
            return false;
        }
        if (owner != parent)
            return true;
    }
}

bool FOLDER_INVERT_LINK::FindParent(uint32_t parent, bool* failed)
{
    const int found = GetRec(parent);
    *failed = found < 0;
    if (*failed)
        FldrSetErrorCode(kFldrLinkFind, nullptr);
    return found == 0;
}
