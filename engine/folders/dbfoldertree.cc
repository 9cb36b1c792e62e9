// DB_FOLDER: the shape of the tree. Sub-folders attached and detached with
// their closures following, parents and ancestors, deletion, and the
// questions whether a folder holds anything. Every walk over parent links
// keeps the folders it has met, so a cycle on disk ends it.
#include <algorithm>
#include <set>

#include "classlib/services/errchain.h"
#include "engine/folders/dbfolder.h"
#include "engine/store/fldrerror.h"

namespace {

constexpr uint16_t kFldrDelete = 7035;
constexpr uint16_t kFldrInSubtree = 7043;
constexpr uint16_t kFldrParents = 7045;
constexpr uint16_t kFldrUnconditional = 7064;
constexpr uint16_t kFldrNoParents = 7065;
constexpr uint16_t kFldrNotHeld = 7451;  // the folder is not a sub-folder of the one named as its parent
constexpr uint16_t kFldrAttachSub = 7202;
constexpr uint16_t kFldrDetachSub = 7207;

bool Contains(const std::vector<uint32_t>& list, uint32_t address)
{
    return std::find(list.begin(), list.end(), address) != list.end();
}

}  // namespace

bool DB_FOLDER::DirectParents(uint32_t folder, std::vector<uint32_t>* parents)
{
    INVERT_FOLDER_FOLDER link;
    if (link.Create(GetFolderDb()) != 0 || link.OpenConnection(folder) != 0)
        return false;
    for (uint32_t p = link.GetParent(kFldrStepFirst); p; p = link.GetParent(kFldrStepNext))
        parents->push_back(p);
    link.Close();
    return !IsError();
}

int DB_FOLDER::FindSubFolderRecursive(uint32_t folder, uint32_t other)
{
    if (IsError())
        return false;
    if (folder == other)
        return true;
    std::set<uint32_t> met{other};
    std::vector<uint32_t> pending{other};
    while (!pending.empty()) {
        const uint32_t below = pending.back();
        pending.pop_back();
        std::vector<uint32_t> parents;
        if (!DirectParents(below, &parents)) {
            FldrSetErrorCode(kFldrInSubtree, nullptr);
            return false;
        }
        for (const uint32_t parent : parents) {
            if (parent == folder)
                return true;
            if (met.insert(parent).second)
                pending.push_back(parent);
        }
    }
    return false;
}

DBA_ARRAY* DB_FOLDER::GetAllParents(uint32_t folder, DBA_ARRAY* addresses, int recursive)
{
    if (IsError())
        return nullptr;
    std::unique_ptr<DBA_ARRAY> made(addresses ? nullptr : new DBA_ARRAY());
    DBA_ARRAY* out = addresses ? addresses : made.get();
    // Depth first: a parent's own parents come before the next parent.
    // A parent already in the array is not walked again, so a cycle ends.
    struct Level {
        std::vector<uint32_t> parents;
        size_t next = 0;
    };
    std::vector<Level> levels(1);
    bool ok = DirectParents(folder, &levels[0].parents);
    while (ok && !levels.empty()) {
        if (levels.back().next == levels.back().parents.size()) {
            levels.pop_back();
            continue;
        }
        const uint32_t parent = levels.back().parents[levels.back().next++];
        if (out->FindElement(parent) >= 0)
            continue;
        out->Add(parent);
        if (recursive) {
            levels.emplace_back();
            ok = DirectParents(parent, &levels.back().parents);
        }
    }
    if (!ok || IsError()) {
        FldrSetErrorCode(kFldrParents, nullptr);
        return nullptr;
    }
    made.release();
    return out;
}

std::vector<uint32_t> DB_FOLDER::WithAncestors(uint32_t folder)
{
    DBA_ARRAY ancestors;
    std::vector<uint32_t> out;
    if (!GetAllParents(folder, &ancestors, true))
        return out;
    for (INT_PTR i = 0; i < ancestors.GetSize(); ++i)
        out.push_back(ancestors[i]);
    if (!Contains(out, folder))
        out.push_back(folder);
    return out;
}

bool DB_FOLDER::MendClosuresOnAttach(uint32_t parent, uint32_t sub)
{
    std::vector<uint32_t> documents;
    if (!ClosureOf(sub, &documents))
        return false;
    if (documents.empty())
        return true;
    const std::vector<uint32_t> folders = WithAncestors(parent);
    return !IsError() && AddToClosures(folders, documents);
}

bool DB_FOLDER::MendClosuresOnDetach(uint32_t parent, uint32_t sub)
{
    std::vector<uint32_t> documents;
    if (!ClosureOf(sub, &documents))
        return false;
    if (documents.empty())
        return true;
    const std::vector<uint32_t> folders = WithAncestors(parent);
    bool held = false;
    return !IsError() && RemoveUnheld(folders, documents, &held);
}

int DB_FOLDER::AttachSubFolder(uint32_t parent, uint32_t sub)
{
    if (IsError() || !m_parentFolder)
        return false;
    // A parent at or below the child would close a cycle.
    const bool cycle = FindSubFolderRecursive(sub, parent);
    if (cycle || IsError() || FolderRecord()->Flush() != 0) {
        FldrSetErrorCode(kFldrAttachSub, nullptr);
        return false;
    }
    return ClosuresFollow(m_parentFolder->AttachSubFolder(parent, sub), parent, sub, true);
}

int DB_FOLDER::AttachSubFolder(uint32_t sub)
{
    if (IsError() || !m_parentFolder)
        return false;
    const uint32_t parent = m_parentFolder->GetOpenFolder();
    if (parent && (FindSubFolderRecursive(sub, parent) || IsError())) {
        FldrSetErrorCode(kFldrAttachSub, nullptr);
        return false;
    }
    return ClosuresFollow(m_parentFolder->AttachSubFolder(sub), parent, sub, true);
}

int DB_FOLDER::TestAttachSubFolderUnguarded(uint32_t parent, uint32_t sub)
{
    return m_parentFolder && FolderRecord()->Flush() == 0 && m_parentFolder->AttachSubFolder(parent, sub);
}

bool DB_FOLDER::ClosuresFollow(bool changed, uint32_t parent, uint32_t sub, bool attached)
{
    if (!changed)
        return false;
    if (!(attached ? MendClosuresOnAttach(parent, sub) : MendClosuresOnDetach(parent, sub))) {
        FldrSetErrorCode(attached ? kFldrAttachSub : kFldrDetachSub, nullptr);
        return false;
    }
    return true;
}

bool DB_FOLDER::DetachWithClosure(uint32_t parent, uint32_t sub)
{
    const bool detached = FolderRecord()->Flush() == 0 && m_parentFolder->DettachSubFolder(parent, sub);
    return ClosuresFollow(detached, parent, sub, false);
}

int DB_FOLDER::DettachSubFolder(uint32_t parent, uint32_t sub)
{
    if (IsError() || !m_parentFolder)
        return false;
    if (!DetachWithClosure(parent, sub)) {
        if (_GetError() != kFldrDetachSub)
            FldrSetErrorCode(kFldrDetachSub, nullptr);
        return false;
    }
    return true;
}

int DB_FOLDER::DettachSubFolder(uint32_t sub)
{
    if (IsError() || !m_parentFolder)
        return false;
    const uint32_t parent = m_parentFolder->GetOpenFolder();
    return ClosuresFollow(m_parentFolder->DettachSubFolder(sub), parent, sub, false);
}

bool DB_FOLDER::LowerSubFolderCount(uint32_t parent)
{
    // The cursor's and the store's copies of the record are let go first,
    // so that neither writes back an older count.
    FOLDER_RECORD* record = FolderRecord();
    if (!m_parentFolder->Close() || record->Flush() != 0 || record->SetDba(parent) != 0)
        return false;
    const uint32_t count = record->GetNumSubFolder();
    if (IsError())
        return false;
    if (count > 0)
        record->SetNumSubFolder(count - 1);
    return record->WriteRecord(0) == 0 && record->Flush() == 0;
}

// The first sub-folder of folder from an index of its own; 0 when there
// is none.
static uint32_t FirstSubFolder(FOLDER_DATA_BASE* db, uint32_t folder)
{
    FOLDER_FOLDER subs;
    if (subs.Bind(db) != 0 || subs.OpenIndex(folder) != 0)
        return 0;
    const uint32_t first = subs.GetRec(kFldrStepFirst, DB_STEP_RECORD) == 0 ? subs.GetCurrentDba() : 0;
    subs.CloseIndex();
    return first;
}

bool DB_FOLDER::DeleteStep(uint32_t parent, uint32_t folder, std::vector<uint32_t>& deleting)
{
    // A folder met again while it is being deleted lies on a cycle: it only
    // leaves this parent.
    if (Contains(deleting, folder))
        return DetachWithClosure(parent, folder);
    INVERT_FOLDER_FOLDER link;
    if (link.Create(GetFolderDb()) != 0 || link.OpenConnection(folder) != 0) {
        FldrSetErrorCode(kFldrDelete, nullptr);
        return false;
    }
    bool failed = false;
    const bool shared = link.HasOtherParent(parent, &failed);
    const bool held = !failed && shared && link.FindParent(parent, &failed);
    link.Close();
    if (failed) {
        FldrSetErrorCode(kFldrDelete, nullptr);
        return false;
    }
    if (shared)
        return !held || DetachWithClosure(parent, folder);

    deleting.push_back(folder);
    for (uint32_t sub = FirstSubFolder(GetFolderDb(), folder); sub;) {
        if (!DeleteStep(folder, sub, deleting))
            return false;
        const uint32_t next = FirstSubFolder(GetFolderDb(), folder);
        if (next == sub) {
            // A sub-folder that did not leave would be met for ever.
            FldrSetErrorCode(kFldrDelete, nullptr);
            return false;
        }
        sub = next;
    }
    std::unique_ptr<DBA_ARRAY> documents(m_parentFolder->GetAllSubDoc(folder, nullptr, nullptr));
    if (!documents) {
        FldrSetErrorCode(kFldrDelete, nullptr);
        return false;
    }
    for (INT_PTR i = 0; i < documents->GetSize(); ++i)
        if (!DeleteRBDoc(folder, (*documents)[i]))
            return false;
    // Whatever the closure still holds (all of it when the store keeps no
    // direct documents) leaves the ancestors as a detach takes it.
    const bool ok = MendClosuresOnDetach(parent, folder) && m_parentFolder->Close() &&
                    FolderRecord()->Delete(folder) == 0 && (Contains(deleting, parent) || LowerSubFolderCount(parent));
    if (!ok || IsError()) {
        FldrSetErrorCode(kFldrDelete, nullptr);
        return false;
    }
    return true;
}

int DB_FOLDER::DeleteFolder(uint32_t parent, uint32_t folder)
{
    if (IsError() || !m_parentFolder)
        return false;
    // Only a folder that parent holds leaves it. Any other pair (an orphan,
    // the root as its own parent, a folder of another parent) names no
    // folder of the tree to delete: nothing is touched.
    std::vector<uint32_t> parents;
    const bool read = DirectParents(folder, &parents);
    if (!read || !Contains(parents, parent)) {
        if (read)
            FldrSetErrorCode(kFldrNotHeld, nullptr);
        FldrSetErrorCode(kFldrDelete, nullptr);
        return false;
    }
    FOLDER_DATA_BASE* db = GetFolderDb();
    const uint32_t remembered = m_parentFolder->GetOpenFolder();
    if (FolderRecord()->Flush() != 0 || !m_parentFolder->Close()) {
        FldrSetErrorCode(kFldrDelete, nullptr);
        return false;
    }
    db->CloseSystemIndexes();
    std::vector<uint32_t> deleting;
    bool ok = DeleteStep(parent, folder, deleting);
    if (remembered && !IsError() && !m_parentFolder->Open(remembered)) {
        CleareError();
        m_parentFolder->Close();
        CleareError();
    }
    ok = db->OpenSystemIndexes() == 0 && ok;
    if (!ok || IsError()) {
        FldrSetErrorCode(kFldrDelete, nullptr);
        return false;
    }
    return true;
}

int DB_FOLDER::UnConditionalDeleteFolder(uint32_t folder)
{
    if (IsError())
        return false;
    DBA_ARRAY parents;
    bool ok = GetAllParents(folder, &parents, false) != nullptr;
    if (ok && parents.GetSize() == 0) {
        if (folder == GetRootFolder() && !IsError())
            return true;
        FldrSetErrorCode(kFldrNoParents, nullptr);
        ok = false;
    }
    for (INT_PTR i = 0; ok && i < parents.GetSize(); ++i)
        ok = DeleteFolder(parents[i], folder) != 0;
    if (!ok) {
        FldrSetErrorCode(kFldrUnconditional, nullptr);
        return false;
    }
    return true;
}

int DB_FOLDER::IsFolderPresent(uint32_t folder)
{
    return !IsError() && GetFolderDb() && FirstSubFolder(GetFolderDb(), folder) != 0;
}

int DB_FOLDER::IsDocumentPresent(uint32_t folder)
{
    if (IsError() || !GetFolderDb() || !m_parentFolder || !m_parentFolder->HasFolderField())
        return false;
    FOLDER_FIELD documents;
    if (documents.Bind(GetFolderDb()) != 0 || documents.OpenIndex(folder) != 0)
        return false;
    const bool present = documents.GetRec(kFldrStepFirst, DB_STEP_RECORD) == 0;
    documents.CloseIndex();
    return present;
}

int DB_FOLDER::IsFolderEmpty(uint32_t folder)
{
    return !IsFolderPresent(folder) && !IsDocumentPresent(folder);
}
