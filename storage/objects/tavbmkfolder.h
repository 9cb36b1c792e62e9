// ClTavBmkFolder ("Z9-Kq.DbTavBmkFolder.1"): the folder object of a base's
// bookmarks tree (engine/folders/dbdocmark.h). A document of the base added to one
// of its folders becomes a new bookmark of that document: a record with a
// field id of its own, which the added object's id then carries, so that
// the bookmark attributes set on that object name and place the new
// bookmark. Rows of lists are not bookmarked here (the store's paste
// does that). Its lists are bookmark lists; copies from the tree and its
// lists propose a move.
//
// ClTavBmkList: the document list of a bookmark folder, reporting the
// document list's run-time class. A row whose position is one 32-bit word
// hands that word to the item state (bit 0x40). GUI thread only.
#pragma once

#include "storage/objects/tavdoclist.h"
#include "storage/objects/tavfolder.h"

class DB_DOC_MARK;

class ClTavBmkFolder : public ClTavFolder {
    DECLARE_DYNCREATE(ClTavBmkFolder)

public:
    // A folder object: as the folder object's. A document of the base
    // (without an attribute source): a new bookmark under folder, S_OK.
    // A row of a list, or any failure: E_FAIL.
    HRESULT AddObject(uint32_t folder, TavCurObj* object) override;
    HRESULT GetDocList(uint32_t folder, TavDList** out, uint32_t ownerNumber) override;
    HRESULT GetDataSource(int cut, int foldersOnly, COleDataSource** out, DWORD preferredEffect) override;
};

class ClTavBmkList : public ClTavDocList {
public:
    // The current row's position when it is exactly 4 bytes long: 1 and
    // *out; else 0.
    int GetItemBookmarkPos(int32_t* out) override;
    HRESULT GetDataSource(int cut, int foldersOnly, COleDataSource** out, DWORD preferredEffect) override;
};
