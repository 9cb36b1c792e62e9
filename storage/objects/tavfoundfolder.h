// ClTavFoundFolder ("Z9-Kq.DbTavFoundFolder.1"): the folder object over
// the query history, where every folder is one saved search whose user
// data is its inquiry's dump. Its document lists are found-document lists:
// the root's lists every saved search and the documents filed under the
// root, a search's lists only its found documents, and every row carries
// the highlight data of the listed search, so that a document opened from
// it shows its found words.
//
// Searches are only ever copied from here, and a copy carries a search
// with its documents but not the searches nested below it. Only the list
// of all searches (the root's) may be edited and copied from.
#pragma once

#include "storage/objects/tavdoclist.h"
#include "storage/objects/tavfolder.h"

class ClTavFoundFolder : public ClTavFolder {
    DECLARE_DYNCREATE(ClTavFoundFolder)

public:
    HRESULT GetDocList(uint32_t folder, TavDList** out, uint32_t ownerNumber) override;
    // 1: copy only.
    DWORD GetAllowedEffects() override;
    // As the folder's, with "no deeper levels" in the flags.
    BOOL RenderObjList(BOOL cut, BOOL foldersOnly, STGMEDIUM* medium) override;
};

// The list of one folder of the query history (it reports the document
// list's run-time class).
class ClTavFoundDocList : public ClTavDocList {
public:
    // The root lists its sub-folders, then its documents; any other folder
    // only its documents.
    HRESULT Init(CAccMultyDB* base, int32_t typeId, uint32_t folder, int32_t ownerNumber) override;
    // 1 for the root's list, else 0.
    int CanEdit() override;
    // The first highlight data of the listed folder's inquiry tree (the
    // folder's dump with its sub-folders' below it) copied into out; null
    // when the tree has none.
    ClHilightData* GetItemHighlight(ClHilightData* out) override;
    // Copy and paste for the root's list only.
    DWORD GetAllowedEffects() override;
    BOOL RenderObjList(BOOL cut, BOOL foldersOnly, STGMEDIUM* medium) override;
};
