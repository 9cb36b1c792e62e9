/*
 * Walks a folder tree depth first with a stack of cursors, one for each level of the current path.
 * Push opens a cursor on a folder and makes it the deepest level, Pop steps back up, GetNextRecord
 * drives both, and EnumTree turns the steps into callbacks. With folders 2 and 3 under 1, and 4
 * under 2, forward gives 2, 4, 3 and backward 3, 4, 2; the top folder itself is not given.
 */
#include "engine/folders/fldrpath.h"

#include "classlib/services/errchain.h"
#include "engine/store/fldrerror.h"

namespace {

constexpr uint16_t kFldrPush = 7450;
constexpr uint16_t kFldrBadPath = 7451;
constexpr uint16_t kFldrBadLevel = 7452;
constexpr uint16_t kFldrSetSize = 7453;
constexpr uint16_t kFldrLoop = 7454;

}  // namespace

FLDR_PATH::~FLDR_PATH() = default;

uint32_t FLDR_PATH::FolderAt(int level) const
{
    // Cursors above m_level may still be open from an earlier, deeper path, so they are not part
    // of the answer.
    if (level < 0 || level > m_level || level >= static_cast<int>(m_cursors.size()))
        return 0;
    return m_cursors[level]->GetDbaSource();
}

bool FLDR_PATH::SetSize(int count)
{
    if (count < 0)
        count = 0;
    while (static_cast<int>(m_cursors.size()) > count)
        m_cursors.pop_back();
    while (static_cast<int>(m_cursors.size()) < count) {
        auto cursor = std::make_unique<ClEngFolderFolder>(m_db ? m_db->GetFolderRecord() : nullptr);
        if (!m_db || cursor->Bind(m_db) != 0) {
            FldrSetErrorCode(kFldrSetSize, nullptr);
            return false;
        }
        m_cursors.push_back(std::move(cursor));
    }
    // A path longer than the stack is cut to fit; SetSize(0) leaves m_level at -1, the empty path.
    if (m_level >= count)
        m_level = count - 1;
    return true;
}

int FLDR_PATH::Push(uint32_t folder, bool check)
{
    // A folder that is its own ancestor would make the walk endless. On the path 1, 2 a push of 1
    // is refused and the path stays as it was.
    for (int level = 0; level <= m_level; ++level)
        if (FolderAt(level) == folder) {
            FldrSetErrorCode(kFldrLoop, nullptr);
            return -1;
        }
    const int level = m_level + 1;
    if (level > static_cast<int>(m_cursors.size())) {
        FldrSetErrorCode(kFldrBadLevel, nullptr);
        return -1;
    }
    // Pop keeps its cursor in the vector, so a new one is made only when the path grows deeper
    // than before.
    if (level == static_cast<int>(m_cursors.size()) && !SetSize(level + 1)) {
        FldrSetErrorCode(kFldrPush, nullptr);
        return -1;
    }
    ClEngFolderFolder* cursor = m_cursors[level].get();
    // Closed first: a cursor open on the same folder would keep its place.
    cursor->CloseIndex();
    // IsError also sees errors older than this call, so a caller must clear the chain before
    // pushing again.
    if (cursor->OpenIndex(folder) != 0 || IsError()) {
        FldrSetErrorCode(kFldrPush, nullptr);
        return -1;
    }
    // The parent's cursor must find the folder among its own entries. GetNextRecord skips this,
    // having just read the folder from that cursor.
    if (check && level > 0 && m_cursors[level - 1]->GetRecByDba(folder) != 0) {
        FldrSetErrorCode(kFldrBadPath, nullptr);
        return -1;
    }
    m_level = level;
    return m_level;
}

int FLDR_PATH::Pop()
{
    if (m_level >= 0)
        --m_level;
    return m_level;
}

void FLDR_PATH::ReSetTree()
{
    m_level = m_cursors.empty() ? -1 : 0;
    if (m_level == 0) {
        // Closed and opened again: the next step starts from an end.
        ClEngFolderFolder* cursor = m_cursors[0].get();
        // Read before CloseIndex, because the index is reopened on this same folder.
        const uint32_t folder = cursor->GetDbaSource();
        cursor->CloseIndex();
        cursor->OpenIndex(folder);
    }
}

uint32_t FLDR_PATH::GetNextRecord()
{
    const bool forward = m_direction == FORWARD;
    if (!forward && m_direction != BACKWARD)
        return 0;
    for (;;) {
        // Backward, a folder is given after its subfolders and stays on the path while the caller
        // handles it; it is popped only now.
        if (!forward && m_pendingPop) {
            m_pendingPop = false;
            if (Pop() < 0)
                return 0;
        }
        if (m_level < 0)
            return 0;
        ClEngFolderFolder* cursor = m_cursors[m_level].get();
        const int step = cursor->GetRec(forward ? kFldrStepNext : kFldrStepPrev, DB_STEP_RECORD);
        if (step < 0)
            return 0;
        if (step > 0) {
            if (!forward) {
                if (m_level == 0)
                    return 0;
                m_pendingPop = true;
                return cursor->GetDbaSource();
            }
            if (Pop() < 0)
                return 0;
            // This level is used up; the parent's cursor still stands on the folder just left and
            // steps on from there.
            continue;
        }
        const uint32_t sub = cursor->GetCurrentDba();
        // A folder met again is returned with 7454 still on the chain, which is how EnumTree
        // recognises it. Other failures end the walk.
        if (Push(sub, false) < 0)
            return _GetError() == kFldrLoop ? sub : 0;
        if (forward)
            return sub;
    }
}

bool FLDR_PATH::ComparePath(const DBA_ARRAY& path) const
{
    if (path.GetSize() != m_level + 1)
        return false;
    for (int level = 0; level <= m_level; ++level)
        if (path[level] != FolderAt(level))
            return false;
    return true;
}

int FLDR_PATH::EnumTree(const DBA_ARRAY* stop, FLDR_ENUM_CALLBACK callback, void* user, FLDR_ENUM_CALLBACK loop,
                        void* loopUser)
{
    // Backward, the walk goes on before the path's last folder, which
    // counts as answered; from the top of the tree nothing is.
    m_pendingPop = !stop && m_level > 0;
    int answer = 0;
    while (const uint32_t folder = GetNextRecord()) {
        // A folder met again on its path was not pushed: it lies one below
        // the current level. Any other stands at the current level.
        const bool met = _GetError() == kFldrLoop;
        const int level = met ? m_level + 1 : m_level;
        const uint32_t parent = FolderAt(level - 1);
        if (met) {
            // Left on the chain, the error would make the next Push fail.
            CleareError();
            if (loop && (answer = loop(folder, parent, level, loopUser)) != 0)
                return answer;
            continue;
        }
        // The stop folder itself is not passed to callback.
        if (stop && ComparePath(*stop))
            return answer;
        if (callback && (answer = callback(folder, parent, level, user)) != 0)
            return answer;
        if (IsError())
            return 0;
    }
    // Any nonzero callback answer has already returned, so this is 0, as after a stop or a
    // failure.
    return answer;
}
