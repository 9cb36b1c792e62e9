#include "recdb/containerset.h"

#include <cerrno>

#include "platform/win/adminlock.h"
#include "recdb/containercab.h"
#include "recdb/containerdir.h"
#include "recdb/containerosfile.h"
#include "recdb/containerstg.h"
#include "recdb/dbopen.h"
#include "recdb/dbopenpath.h"
#include "recdb/pagecache.h"

namespace {

// The first latched error of the set's files, or 0.
uint16_t FirstFileError(const DbFileSet& set)
{
    for (const auto& file : set.m_files) {
        if (file && file->GetFirstError())
            return file->GetFirstError();
    }
    return 0;
}

// Syncs a file; a failed sync leaves the file failed (rule 3).
void SyncFile(DB_DATA_FILE& file)
{
    if (!file.Flush())
        file.NoteError(kDbErrPageWrite);
}

// Tells every file which pages the write-back will write (rule 2). When
// that fails the files' shared journal has failed, so no file of the set
// can be written safely any more: all of them fail.
void AnnounceWriteBack(const DbFileSet& set)
{
    std::vector<uint32_t> pages;
    for (const auto& file : set.m_files) {
        MmListChangedPages(file.get(), &pages);
        if (!pages.empty() && !file->WillWritePages(pages)) {
            for (const auto& each : set.m_files)
                each->NoteError(kDbErrPageWrite);
            return;
        }
    }
}

}  // namespace

namespace {

enum class OpenOutcome { kOpened, kFailed, kLeftMidChange };

// Rule 1 once: the container and its files, as they are or recovered.
OpenOutcome OpenSet(const std::string& stem, const std::string& folder, DWORD mode, uint32_t param,
                    const std::vector<std::string>& names, DbFileSet* set, std::string* refusal)
{
    std::unique_ptr<DB_CONTAINER> container = std::make_unique<DB_STG_CONTAINER>();
    if (!container->Open((stem + ".STG").c_str(), mode)) {
        container = std::make_unique<DB_CAB_CONTAINER>();
        if (!container->Open((stem + ".CBS").c_str(), mode)) {
            container = std::make_unique<DB_DIR_CONTAINER>(stem);
            if (!container->Open(folder.c_str(), mode))
                return OpenOutcome::kFailed;
        }
    }
    std::vector<std::unique_ptr<DB_DATA_FILE>> files;
    for (const std::string& name : names) {
        std::unique_ptr<DB_DATA_FILE> file = container->NewFile(param);
        if (!file || !file->Open(name.c_str())) {
            files.clear();  // closes the files opened so far, before their container
            container->Close();
            return OpenOutcome::kFailed;
        }
        files.push_back(std::move(file));
    }
    if (!container->Recover(refusal)) {
        const bool midChange = container->LeftMidChange();
        files.clear();
        container->Close();
        return midChange ? OpenOutcome::kLeftMidChange : OpenOutcome::kFailed;
    }
    set->m_container = std::move(container);
    set->m_files = std::move(files);
    return OpenOutcome::kOpened;
}

std::string g_recoveryLock;

// Rule 6: a writer's open puts the files back, under the administrator's
// lock when one is set, and closes again; nothing of the base stays open.
// False with the reason for the reader.
bool RecoverForReader(const std::string& stem, const std::string& folder, uint32_t param,
                      const std::vector<std::string>& names, std::string* refusal)
{
    std::string dbs;
    if (!DbHostPath(stem + ".DBS", &dbs))
        dbs = stem + ".DBS";
    const std::string journal = stem.substr(stem.find_last_of("\\/") + 1) + ".JNL";
    const std::string cannot = "The base was left in the middle of a change, and its files cannot be written from "
                               "here to put back their last flushed state";
    const std::string whatToRun = ": run orvdbcheck " + dbs +
                                  " as a user who may write them (it puts the base back), or copy the base with its "
                                  "journal " + journal + " to a writable disc and open the copy.";
    // A writer's open must not write outside the database folder.
    for (const std::string& name : names) {
        if (!DbIsPlainFileName(name)) {
            *refusal = cannot + whatToRun;
            return false;
        }
    }
    ClAdminLock lock;
    if (!g_recoveryLock.empty()) {
        std::string host;
        const int err = DbHostPath(g_recoveryLock, &host) ? lock.Acquire(host) : ENOENT;
        if (err == EBUSY) {
            *refusal = "The base was left in the middle of a change, and its administrator's lock " + g_recoveryLock +
                       " is held: open it again when the administrator's work is done.";
            return false;
        }
        if (err != 0) {
            *refusal = cannot + " (its administrator's lock " + g_recoveryLock + " cannot be taken)" + whatToRun;
            return false;
        }
    }
    DbFileSet writer;
    std::string reason;
    const OpenOutcome outcome = OpenSet(stem, folder, kDbModeWrite, param, names, &writer, &reason);
    // Nothing was changed since the files were put back: they close unwritten.
    writer.m_files.clear();
    if (writer.m_container)
        writer.m_container->Close();
    // A lock file left behind unlocked is stale to every watcher.
    (void)lock.Release();
    if (outcome == OpenOutcome::kOpened)
        return true;
    *refusal = reason.empty() ? cannot + whatToRun : reason;
    return false;
}

}  // namespace

void DbSetRecoveryLock(const std::string& path)
{
    g_recoveryLock = path;
}

bool DbOpenFileSet(const std::string& stem, const std::string& folder, DWORD mode, uint32_t param,
                   const std::vector<std::string>& names, DbFileSet* set, std::string* refusal)
{
    std::string reason;
    set->m_files.clear();
    set->m_container.reset();
    OpenOutcome outcome = OpenSet(stem, folder, mode, param, names, set, &reason);
    if (outcome == OpenOutcome::kLeftMidChange && !(mode & kDbWriteBits) &&
        RecoverForReader(stem, folder, param, names, &reason))
        outcome = OpenSet(stem, folder, mode, param, names, set, &reason);
    if (refusal)
        *refusal = outcome == OpenOutcome::kOpened ? std::string() : reason;
    return outcome == OpenOutcome::kOpened;
}

bool DbFlushFileSet(DbFileSet& set, const DbTrimFile& trim)
{
    _db_error = 0;
    if (!set.m_container)
        return false;
    // Rule 2: every file learns its pages to write, then, per file, write
    // back, trim, sync.
    AnnounceWriteBack(set);
    if (uint16_t error = FirstFileError(set)) {
        _db_error = error;
        return false;
    }
    for (const auto& file : set.m_files) {
        MmApplyToFile(file.get(), MM_WRITE_BACK);
        if (_db_error)
            return false;
        if (!trim(*file))
            return false;
        SyncFile(*file);
    }
    // Rule 3: a file that failed, now or before, keeps the container from
    // committing a state that lacks its pages.
    if (uint16_t error = FirstFileError(set)) {
        _db_error = error;
        return false;
    }
    return set.m_container->Commit();
}

bool DbUndoFileSet(DbFileSet& set)
{
    _db_error = 0;
    // Rule 4: a container that cannot revert refuses before anything is touched.
    if (!set.m_container || !set.m_container->CanRevert())
        return false;
    bool ok = true;
    std::vector<std::string> names;
    for (const auto& file : set.m_files) {
        MmApplyToFile(file.get(), MM_UNCHANGED | MM_RESET | MM_DROP);
        MmDetachFile(file.get());
        names.emplace_back(file->GetName() ? file->GetName() : "");
        ok = file->Revert() && ok;
        file->Close();
    }
    const std::string path = set.m_container->GetPath() ? set.m_container->GetPath() : "";
    const DWORD mode = set.m_container->GetMode();
    if (!set.m_container->Revert())
        return false;
    set.m_container->Close();
    if (!set.m_container->Open(path.c_str(), mode))
        return false;
    for (size_t i = 0; i < set.m_files.size(); ++i) {
        if (!set.m_files[i]->Open(names[i].c_str()))
            return false;
    }
    return ok;
}

bool DbCloseFileSet(DbFileSet& set, bool writable, const DbTrimFile& trim)
{
    _db_error = 0;
    uint16_t commitError = 0;
    if (writable) {
        // Rule 5: write back, then trim, then sync, as flush does.
        AnnounceWriteBack(set);
        for (const auto& file : set.m_files) {
            MmApplyToFile(file.get(), MM_WRITE_BACK);
            // A file whose pages are not all written is not cut: the cut
            // would rest on a header that may not be on disk.
            if (_db_error == 0 && file->GetFirstError() == 0 && !trim(*file))
                file->NoteError(_db_error ? _db_error : uint16_t{kDbErrPageWrite});
            else if (_db_error)
                file->NoteError(_db_error);
            SyncFile(*file);
        }
        if (set.m_container && set.m_container->CommitsOnClose() && FirstFileError(set) == 0 &&
            !set.m_container->Commit())
            commitError = kDbErrPageWrite;
    }
    // A reader never writes: its pages leave the cache with their change marks cleared.
    const uint16_t dropBits = writable ? (MM_RESET | MM_DROP) : (MM_UNCHANGED | MM_RESET | MM_DROP);
    uint16_t first = FirstFileError(set);
    if (!first)
        first = commitError;
    for (auto& file : set.m_files) {
        MmApplyToFile(file.get(), dropBits);
        if (!MmDetachFile(file.get()))
            file->NoteError(kDbErrPageWrite);
        if (!first)
            first = file->GetFirstError();
        // A writer's close that fails may have lost what it wrote.
        if (!file->Close() && writable && !first)
            first = kDbErrPageWrite;
        file.reset();
    }
    set.m_files.clear();
    if (set.m_container) {
        set.m_container->Close();
        set.m_container.reset();
    }
    _db_error = first;
    return first == 0;
}
