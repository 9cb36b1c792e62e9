// DB_DOC_MARK: the bookmarks store ("BookMrk", reference-book kind 6), a
// binders store (edit by default, dated folders, compaction on close)
// whose documents are bookmarks. A bookmark is a document record of the
// target document's number and a field id no other record of that
// document here has, with a name and an opaque position blob that the
// viewer gives it. One bookmark record may stand in several folders: the
// same target and the same position bytes make one record.
//
// Folders and documents of any folder store are pasted in as bookmarks
// (Paste, CopyFolderRecursive). Flag 0x8000000 says the source belongs to
// another base: each of its documents is bookmarked through a link
// document that this base makes for its address
// "Orvp://{source base id}::|0xNNNNNNNN", named after the document's
// title (attribute 1) when the source gives no name; both bases are
// needed for that.
//
// Lifetime: as every store (reference counted). Failures record the
// folder group's codes (7050, 7060, 7102, 7360, 7470) and answer 0.
// GUI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/folders/bookmarkdb.h"
#include "engine/folders/dbportfolio.h"

class DB_DOC_MARK : public DB_PORTFOLIO {
public:
    DB_DOC_MARK() = default;

    // A record for id's document number with a field id of its own
    // (GetNewUniqueField); 0 when that fails, with its error on the chain.
    uint32_t CreateDoc(ClDocId id) override;
    // Bookmarks the target at the position in folder: the target's record
    // with the same position bytes when there is one, else a new one. The
    // record's handle, or 0 after 7050.
    uint32_t CreateBookMark(uint32_t folder, const ClDocId* target, const void* position, uint32_t length);
    int DeleteBookMark(uint32_t folder, uint32_t bookmark);
    // Writes the position: false after 7050 for no bytes or more than the
    // field holds.
    int SetBookMarkPosition(uint32_t bookmark, const void* position, uint32_t length);
    // The position's length, *position its bytes (valid until the next
    // access to the store); 0 and null when it cannot be read.
    uint32_t GetBookMarkPosition(uint32_t bookmark, const void** position);
    // The name; null when reading it left an error.
    const char* GetBookMarkName(uint32_t bookmark);
    int SetBookMarkName(uint32_t bookmark, const char* name);
    // The record's id, name and position: 1, or 0 after 7470 (after 7060
    // when the handle holds no document).
    int ConvertToBookmark(uint32_t document, uint32_t flags, ClDocId* id, const char** name, const void** data,
                          uint32_t* length) override;
    // Bookmarks the documents (unless flag 8) and copies the folders
    // (CopyFolderRecursive) of source into target; a document that cannot
    // be bookmarked is left out. 1, or 0 when the source belongs to another
    // base (flag 0x8000000) and either base is missing.
    int Paste(uint32_t target, ACCESS_FOLDER* source, int folderCount, const uint32_t* folders, int docCount,
              const uint32_t* documents, uint32_t flags, CAccMultyDB* base, CAccMultyDB* sourceBase) override;
    // Copies source's folder by name under parent (merging into a
    // sub-folder of that name), its documents as bookmarks unless flag 8
    // and its sub-folders unless flag 2. 1, or 0.
    int CopyFolderRecursive(uint32_t parent, ACCESS_FOLDER* source, uint32_t folder, uint32_t flags,
                            CAccMultyDB* base, CAccMultyDB* sourceBase);
    const char* GetDbName() override { return "BookMrk"; }

    BOK_MARK_DATA_BASE* GetBookMarkDb() const { return static_cast<BOK_MARK_DATA_BASE*>(GetDb()); }

protected:
    const char* GetDefaultTitle() override;
    PORTFOLIO_DATA_BASE* NewDataBase(DB_OPEN_FLAG flag, int32_t param) override;

private:
    // The target's record whose position has these bytes; 0.
    uint32_t FindBookMark(const ClDocId& target, const void* position, uint32_t length);
    // Bookmarks one document of source in target, through a link document
    // of base when source belongs to another base (flag 0x8000000); the
    // chain is cleared after each step, so one failing document does not
    // stop the rest.
    void PasteDocument(uint32_t target, ACCESS_FOLDER* source, uint32_t document, uint32_t flags, CAccMultyDB* base,
                       CAccMultyDB* sourceBase);
    BOK_MARK_RECORD* Record() const { return GetBookMarkDb() ? GetBookMarkDb()->GetBookMarkRecord() : nullptr; }
    // CopyFolderRecursive below the source folders of path (the folders
    // being copied, from the first one down): a folder met again on it lies
    // on a cycle of the source and is not copied again.
    int CopyFolderOnPath(uint32_t parent, ACCESS_FOLDER* source, uint32_t folder, uint32_t flags, CAccMultyDB* base,
                         CAccMultyDB* sourceBase, std::vector<uint32_t>* path);
};
