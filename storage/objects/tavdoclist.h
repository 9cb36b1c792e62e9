// ClTavDocList: the contents of one folder of a folder tree as the GUI's
// list shows it: the folder's sub-folders, then its documents, one row
// each, kept in the engine's item list (ClEngItemList). It answers
//   TavDList      the rows: count, sort, current row, mark, order swaps;
//   TavCurObj     the current row as a current object;
//   TavItemState  decorations of the current row;
//   OrvCopyPaste  copy, cut, paste (of items, or of files of a folder
//                 file storage as new documents) and delete of rows;
//   TavListEvents outgoing: the list changed, a data source went.
//
// Rows and positions: a row index is what the GUI sees, a position the
// item list's display position. Ascending, they are equal. Otherwise, with
// F folders among C rows: mixed, position = C - 1 - index; not mixed, a
// folder row (index < F) keeps its index when the folders kept their
// order and is F - 1 - index otherwise, a document row is
// C - 1 - (index - F). The mapping is its own inverse. SwapOrder and the
// targets of CanPaste and Paste take positions, not rows.
//
// The mark is an item number (its creation position in the item list) so
// that it follows its item through a sort; negative for none.
//
// Made by a folder object (TavFolderView slot 18) with the paste flag and
// the anchor attribute set, then Init; it lists the folder as it was at
// Init (a paste or a deletion fires ListChanged; a new list shows the
// change). Holds one reference on the base and one on the tree store, and
// the server lock. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/lists/engitemlist.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/connpoint.h"
#include "storage/objects/tavdatasource.h"
#include "contracts/tavinterfaces.h"

class ACCESS_FOLDER;
class CAccMultyDB;
class ClHilightData;
struct TAV_GUARDED_PATH;

class ClTavDocList : public CCmdTarget, public ClTavCopyOwner {
    DECLARE_DYNCREATE(ClTavDocList)

public:
    ClTavDocList();
    ~ClTavDocList() override;

    // The class operations, in the order derived lists override them.
    // Init: base (a reference is taken), the attribute whose reference
    // book holds folder, the owner document number (0 for folders' lists).
    virtual HRESULT Init(CAccMultyDB* base, int32_t typeId, uint32_t folder, int32_t ownerNumber);
    virtual BOOL IsValidIndex(int index);
    virtual int GetCount();
    virtual BOOL IsFolderItem(int position);
    virtual int IndexToPosition(int index);
    virtual int PositionToIndex(int position);
    virtual int CanEdit();
    // The decorations of the current row, each non-zero when it filled out.
    virtual ClHilightData* GetItemHighlight(ClHilightData* out);
    virtual int GetItemBookmarkPos(int32_t* out);
    virtual int GetItemAnchorText(CString* out);
    virtual HRESULT FillItemState(unsigned mask, ClOrvDocParam* record);
    virtual void FireListChanged();
    void FireDataObjectReleased(IDataObject* data) override;
    // The next free order number: the largest order of all rows plus 1 on
    // the first call, one more on each later call; -1 without the order
    // attribute or the attributes store.
    virtual int32_t NextOrderNumber();
    // The sort callback's work: the position becomes current and the
    // attribute's text of it is answered.
    virtual const char* GetItemText(int position, TavAttr* attribute);
    // 0 for a folder row, else the row's first record handle.
    virtual uint32_t GetDocHandle(int position);
    virtual DWORD GetAllowedEffects();
    virtual HRESULT AddToCopy();
    virtual HRESULT ClearCopy();
    virtual HRESULT GetDataSource(int cut, int foldersOnly, COleDataSource** out, DWORD preferredEffect);
    virtual BOOL IsPasteIntoSource(IDataObject* data);
    virtual BOOL CanPaste(IDataObject* data, int position);
    virtual DWORD GetPreferredEffect(IDataObject* data);
    virtual HRESULT Paste(int foldersOnly, IDataObject* data, int effect, int position);
    virtual HRESULT PasteObjList(int foldersOnly, IDataObject* data, int effect, int position);
    virtual HRESULT PasteFileList(int foldersOnly, IDataObject* data, int effect, int position);
    BOOL RenderObjList(BOOL cut, BOOL foldersOnly, STGMEDIUM* medium) override;
    BOOL OnSetData(BOOL cut, const FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    virtual int DeleteSelection(unsigned flags);
    // The file (guarded, below the source root) as a document of the
    // paste target when its extension begins with "htm": 1, 0 on failure.
    virtual int ImportFile(const TAV_GUARDED_PATH& file);
    // The directory as a folder under the paste target with its files
    // (unless foldersOnly) and its sub-directories; a ".files" directory
    // is skipped. 1, 0 on failure.
    virtual int ImportDirectory(const TAV_GUARDED_PATH& directory, const char* name, int foldersOnly);

    // TavDList.
    HRESULT Sort(TavAttr* attribute, int ascending, int mixed);
    HRESULT SetCurrent(int index);
    int GetCurrent();
    HRESULT SetMark(int index);
    int GetMark();
    int GetItemKey(int index);
    HRESULT SwapOrder(int first, int second);

    ACCESS_FOLDER* GetTreeStore() const { return m_pTreeStore; }
    CAccMultyDB* GetBase() const { return m_pBase; }
    ClEngItemList* GetItemList() { return m_pItems.get(); }
    uint32_t GetFolder() const { return m_hFolder; }
    int GetCurrentPosition() const { return m_nCurrent; }
    int32_t GetTypeId() const { return m_nTypeId; }
    uint32_t GetPasteTarget() const { return m_hPasteTarget; }
    void SetCanPasteFromAnotherDB(uint32_t can) { m_nCanPasteFromAnotherDB = can; }
    void SetAnchorAttrId(int32_t id) { m_nAnchorAttrId = id; }
    // Tests: the tree store's paste answers false and writes nothing.
    void TestFailStorePaste(bool fail) { m_bTestFailStorePaste = fail; }

protected:
    // Init's first step: the owner number, the TypeId, a reference on the
    // base (replacing any earlier one) and on its tree store of typeId;
    // E_FAIL without a store.
    HRESULT BindBase(CAccMultyDB* base, int32_t typeId, int32_t ownerNumber);
    // The paste target for a position: the folder of a folder row, else
    // the listed folder.
    void ChoosePasteTarget(int position);
    // The document order of a row: a folder's stored order, a document's
    // first value of the order attribute, or 0 (hasValue false) without one.
    bool RowOrder(int position, uint32_t* order, bool* hasValue);
    // Adds the document at file (guarded) to the base when it is new, then
    // to the paste target when it is not there yet. The title comes from
    // the file's HTML title, else its last path component.
    bool ImportDocument(const TAV_GUARDED_PATH& file);
    // Flush, no mark, ListChanged: the end of every paste.
    void Pasted();

    CConnectionPoint m_xListEvents{this, IID_TavListEvents};
    int32_t m_nOwnerDocNumber = 0;
    uint32_t m_hFolder = 0;
    int32_t m_nTypeId = 0;
    CAccMultyDB* m_pBase = nullptr;        // one reference
    ACCESS_FOLDER* m_pTreeStore = nullptr;  // one reference
    std::unique_ptr<ClEngItemList> m_pItems;
    int32_t m_nMark = -1;
    int32_t m_nCurrent = -1;
    int m_bAscending = 1;
    int m_bMixed = 0;
    int m_bFoldersKeepOrder = 0;
    int m_bFoldersByStoredOrder = 0;
    int m_bByOrderAttribute = 0;
    int32_t m_nAnchorAttrId = 0;
    int32_t m_nFold = 0;
    int32_t m_nNextOrderNumber = -1;
    CLIPFORMAT m_cfFormats[TAV_CF_COUNT] = {};
    uint32_t m_nCanPasteFromAnotherDB = 0;
    uint32_t m_hPasteTarget = 0;
    CString m_strSourceRoot;
    bool m_bTestFailStorePaste = false;

    BEGIN_INTERFACE_PART(DList, TavDList)
        STDMETHOD_(int, GetCount)() override;
        STDMETHOD(Sort)(TavAttr* attribute, int ascending, int mixed) override;
        STDMETHOD(SetCurrent)(int index) override;
        STDMETHOD_(int, GetCurrent)() override;
        STDMETHOD(SetMark)(int index) override;
        STDMETHOD_(int, GetMark)() override;
        STDMETHOD_(int, GetItemKey)(int index) override;
        STDMETHOD(SetMarkKey)(int key) override;
        STDMETHOD_(int, CanEdit)() override;
        STDMETHOD_(int, IsCurrentSelected)() override;
        STDMETHOD(GetSortState)(int* ascending, int* mixed) override;
        STDMETHOD(GetOrderState)(int* foldersByStoredOrder, int* byOrderAttribute, int* mixed) override;
        STDMETHOD(SwapOrder)(int first, int second) override;
        STDMETHOD_(int, GetOwnerDocNumber)() override;
    END_INTERFACE_PART(DList)

    BEGIN_INTERFACE_PART(CurObj, TavCurObj)
        STDMETHOD_(BOOL, IsFolder)() override;
        STDMETHOD_(ACCESS_DOC_BASE*, GetAttrSource)() override;
        STDMETHOD_(const ClDocId*, GetDocId)() override;
        STDMETHOD(Clone)(void** out) override;
        STDMETHOD(CopyDocId)(ClDocId* out) override;
        STDMETHOD_(const CString*, GetFileName)() override;
        STDMETHOD_(BOOL, IsBaseDocument)() override;
        STDMETHOD(AddToBase)(IUnknown* storage) override;
        STDMETHOD(DeleteFromBase)(IUnknown* storage) override;
    END_INTERFACE_PART(CurObj)

    BEGIN_INTERFACE_PART(ItemState, TavItemState)
        STDMETHOD(FillItemState)(unsigned mask, ClOrvDocParam* record) override;
    END_INTERFACE_PART(ItemState)

    BEGIN_INTERFACE_PART(CopyPaste, OrvCopyPaste)
        STDMETHOD_(DWORD, GetAllowedEffects)() override;
        STDMETHOD(AddToCopy)(ULONG parent) override;
        STDMETHOD(ClearCopy)() override;
        STDMETHOD(GetDataSource)(int cut, int foldersOnly, COleDataSource** out) override;
        STDMETHOD_(BOOL, CanPaste)(IDataObject* data, int target) override;
        STDMETHOD_(DWORD, GetPreferredEffect)(IDataObject* data, int target) override;
        STDMETHOD(Paste)(int foldersOnly, IDataObject* data, int effect, int target) override;
        STDMETHOD_(int, DeleteSelection)(unsigned flags) override;
    END_INTERFACE_PART(CopyPaste)

    DECLARE_INTERFACE_MAP()
};
