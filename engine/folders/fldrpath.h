// FLDR_PATH: a depth-first walk of a folder tree from a path of folders.
// Each level of the path has a cursor (ClEngFolderFolder) opened on the
// folder of that level and standing on the child last visited, so the
// walk goes by order number where the tree keeps them, by name otherwise.
//
// Forward the walk is pre-order; backward it is post-order in reverse
// (each level's sub-folders from the last to the first, a folder after
// everything below it), and the folder at level 0 is never answered. A
// folder met again on its own path (a cycle) is answered with 7454 on the
// chain and not descended into.
//
// Lifetime: the cursors are kept when the path gets shorter and reused
// when it grows; the walker deletes them. The store's database must
// outlive the walker. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/model/coord.h"
#include "engine/folders/accessfolder.h"
#include "engine/folders/folderdb.h"

class FLDR_PATH {
public:
    enum DIRECTION : int16_t { FORWARD = 1, BACKWARD = 2 };

    explicit FLDR_PATH(FOLDER_DATA_BASE* db) : m_db(db) {}
    FLDR_PATH(const FLDR_PATH&) = delete;
    FLDR_PATH& operator=(const FLDR_PATH&) = delete;
    ~FLDR_PATH();

    int GetCurrentLevel() const { return m_level; }
    void SetDirection(bool forward) { m_direction = forward ? FORWARD : BACKWARD; }
    // Room for count levels, each with a cursor (7453 when one cannot be
    // made); the level comes down to the last slot when the path got
    // shorter. False after a failure.
    bool SetSize(int count);
    // Puts folder on the next level: -1 after 7454 when it is on the path
    // already (nothing changes); with check, after 7451 when it is not a
    // sub-folder of the level above; after 7450 when its cursor cannot be
    // made or opened. Otherwise the new level.
    int Push(uint32_t folder, bool check);
    // One level up (not below -1); the new level.
    int Pop();
    // The next folder of the walk; 0 at its end or after a failure.
    uint32_t GetNextRecord();
    // Walks on, calling callback for each folder answered and loop for
    // each folder met again on its own path (its 7454 then cleared); a
    // non-zero answer of either stops the walk and is the answer. With a
    // stop path the walk ends when the path equals it. An error left on
    // the chain ends the walk with 0.
    int EnumTree(const DBA_ARRAY* stop, FLDR_ENUM_CALLBACK callback, void* user, FLDR_ENUM_CALLBACK loop,
                 void* loopUser);
    // True when path holds exactly the folders of levels 0 to the current.
    bool ComparePath(const DBA_ARRAY& path) const;
    // Back to level 0 with its cursor closed, so that the next step starts
    // again at its first (or, backward, last) sub-folder.
    void ReSetTree();
    // The folder of a level (0 outside the path).
    uint32_t FolderAt(int level) const;

private:
    std::vector<std::unique_ptr<ClEngFolderFolder>> m_cursors;
    FOLDER_DATA_BASE* m_db;
    int m_level = -1;
    DIRECTION m_direction = FORWARD;
    bool m_pendingPop = false;
};
