// The data source that folders and lists hand out for their copied items
// ("OrvCFSTR_ObjList" rendered on request), and the paste of such items
// into a tree, shared by the folder object and the document lists.
//
// A paste moves items only when it succeeded: the performed effect that
// makes the source delete its cut items is written back after a store
// paste that answered true, never after a refusal or a failure, so a
// failed paste cannot destroy the originals. A store paste that fails part
// way is not undone here (the store decides what it leaves). Data from
// another base is only ever copied: the effect is taken as a copy, and
// the store's false (only a bookmark tree copies from another base) is
// the normal answer there, not a failure.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/com/dataobject.h"
#include "platform/com/oledatasource.h"
#include "platform/framework/cmdtarget.h"

class ACCESS_FOLDER;
class CAccMultyDB;

// The clipboard formats of folders and lists, in their registration order.
enum TAV_CLIP_FORMAT { TAV_CF_OBJLIST, TAV_CF_FILELIST, TAV_CF_PASTESUCCEEDED, TAV_CF_PREFERREDEFFECT,
                       TAV_CF_PERFORMEDEFFECT, TAV_CF_SOURCEFOLDER, TAV_CF_COUNT };

// Registers the format names into formats.
void TavRegisterClipFormats(CLIPFORMAT formats[TAV_CF_COUNT]);

// What a data source asks of the object that made it.
class ClTavCopyOwner {
public:
    // Fills medium with the copied items as "OrvCFSTR_ObjList"; FALSE
    // when it cannot.
    virtual BOOL RenderObjList(BOOL cut, BOOL foldersOnly, STGMEDIUM* medium) = 0;
    // The set-data reaction (a performed effect reported by a target).
    virtual BOOL OnSetData(BOOL cut, const FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;
    virtual void FireDataObjectReleased(IDataObject* data) = 0;

protected:
    ~ClTavCopyOwner() = default;
};

// A data source of owner's copied items, holding one reference on target
// (the owner's object) while it lives: "OrvCFSTR_ObjList" offered for
// delayed rendering, the performed effect accepted for delayed setting,
// "OrvCFSTR_SourceFolder" cached with the store's DBID, typeId and the
// folder that holds the items, the preferred effect cached when not 0.
// Made with one reference, the caller's.
COleDataSource* TavNewDataSource(CCmdTarget* target, ClTavCopyOwner* owner, BOOL cut, BOOL foldersOnly,
                                 const CLIPFORMAT formats[TAV_CF_COUNT], ACCESS_FOLDER* store, int32_t typeId,
                                 uint32_t sourceFolder, DWORD preferredEffect);

// The "OrvCFSTR_ObjList" block of the items into medium; FALSE when it
// cannot be allocated.
BOOL TavRenderObjList(ACCESS_FOLDER* store, int32_t typeId, BOOL cut, BOOL foldersOnly,
                      const std::vector<uint32_t>& folders, const std::vector<uint32_t>& documents,
                      STGMEDIUM* medium);

// ORs flags into the flags word of a rendered "OrvCFSTR_ObjList" block.
void TavAddObjListFlags(STGMEDIUM* medium, uint32_t flags);

// True when the medium is a performed effect of a move (a block of at
// least 4 bytes reading 1); a shorter block is no report of a move.
bool TavIsMoveReport(const STGMEDIUM* medium);

// True when data's "OrvCFSTR_SourceFolder" names store's base, typeId and
// target.
bool TavIsPasteIntoSource(IDataObject* data, const CLIPFORMAT formats[TAV_CF_COUNT], ACCESS_FOLDER* store,
                          int32_t typeId, uint32_t target);

// The data's preferred drop effect, 0 when it carries none.
DWORD TavPreferredEffect(IDataObject* data, const CLIPFORMAT formats[TAV_CF_COUNT]);

// The block data gives for format asked as HGLOBAL: S_OK with *isBlock
// and the bytes; GetData's failure; or, for another medium, GetData's
// answer with *isBlock false (a paste then ends with that answer).
HRESULT TavGetBlock(IDataObject* data, CLIPFORMAT format, std::vector<uint8_t>* out, bool* isBlock);

// Where a paste of "OrvCFSTR_ObjList" goes and what it may take.
struct TAV_PASTE_INTO {
    CAccMultyDB* m_base = nullptr;
    ACCESS_FOLDER* m_store = nullptr;  // writable
    int32_t m_typeId = 0;
    uint32_t m_canPasteFromAnotherDB = 0;
    const CLIPFORMAT* m_formats = nullptr;
    bool m_failStorePaste = false;  // tests: the store's paste answers false
};

// Pastes data's "OrvCFSTR_ObjList" into target: ORV_E_PASTE_FOLDERMOVE
// for a target that is one of the copied folders or below one,
// ORV_E_PASTE_OTHERBASE for another base without permission, E_FAIL for
// a block that does not read or a failed store paste, else S_OK. After
// a store paste (failed or not) the base is flushed and pasted is called;
// then, for cut data pasted with success and not as a copy, the move is
// reported to the data.
HRESULT TavPasteObjList(const TAV_PASTE_INTO& into, int foldersOnly, IDataObject* data, int effect,
                        uint32_t target, const std::function<void()>& pasted);
