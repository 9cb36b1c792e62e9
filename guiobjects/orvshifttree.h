// ClOrvShiftTree: the folder shift tree GUI object ("Z9-ORV.ShiftTreeView.1").
// A list pane that shows the items of one folder (sub-folders and
// documents) as a flat shift tree, one row per item in the order of the
// folder list data (OrvIListData, "common/gui/folderlistiface.h") that
// its owner hands over at InitialUpdate. Levels stay 1, so a row's index
// is its item's index.
//
// It is created by run-time class, gets its section's ini data through
// ISrvInitInstance, is hosted through ISrvGuiObj, answers OrvIComList
// towards its owner and sinks TavListEvents of the document list. It
// tells its parent window of opening (code 2) and of a changed list
// (code 3) with ORV_NMCOMLIST records ("common/gui/orvcomlistiface.h"),
// only while notifications are on.
//
// Rows are made on demand (CreateRow) from the list data; the rules that
// need no window are in "guiobjects/shifttreerules.h". Renaming runs the
// in-place editor (ClOrvListEditorWnd), whose end comes back as message
// 1226 with the new text. Drag timing uses the window layer's clock
// (UiNowMs), in whole seconds.
//
// Ownership: one reference on each interface held, released when the
// object goes; the list data's image lists are only borrowed. The object
// lives until its last reference goes; DestroyGui only takes the window
// down and disconnects the events. GUI thread only.
#pragma once

#include <string>

#include "classlib/services/srvinidata.h"
#include "classlib/ui/srvguiobjpart.h"
#include "common/gui/folderlistiface.h"
#include "common/gui/orvcomlistpart.h"
#include "common/gui/orvlisteventslink.h"
#include "guiobjects/cnbshifttree.h"
#include "guiobjects/shifttreerules.h"
#include "contracts/tavinterfaces.h"

class ClOrvListParam;
class COleDataObject;
class COleDataSource;
struct IConnectionPoint;

class ClOrvShiftTree : public CNBShiftTree {
    DECLARE_DYNCREATE(ClOrvShiftTree)

public:
    // The end of a rename, from the in-place editor: the new text in
    // wParam (the editor's until the send returns), or null.
    static constexpr UINT kRenameEnded = WM_USER + 202;
    // The context menus' resource and the commands this object handles.
    static constexpr UINT kMenuResource = 29448;
    static constexpr UINT kDeleteCommand = 53263;
    static constexpr UINT kRenameCommand = 53264;
    static constexpr UINT kSortCommand = 53271;

    ClOrvShiftTree();
    ~ClOrvShiftTree() override;

    // --- Operations added, in slot order
    // Pastes the clipboard when CanPaste.
    virtual void PasteFromClipboard();
    // data: the owner's ISrvGetInterface. E_FAIL without list data or a
    // needed interface.
    virtual HRESULT InitialUpdate(BYTE* data, int length);
    // Rows again from the list data, the events connected, sorted again; 0.
    virtual long Reload(SFC_GUIUPDATE* record, UINT length);
    virtual HWND CreateGui(CREATESTRUCT* cs);
    // A notification to the parent (item -1: the current row); the
    // parent's answer, 0 while notifications are off or without a parent.
    virtual LRESULT SendNotify(UINT code, int item, LPARAM value);
    // Code 2 for the current row when it can be opened: the parent's
    // answer; 0 when it cannot, -1 without a current row.
    virtual LRESULT OpenCurrent();
    virtual void DeleteSelected();
    virtual BOOL OnDestroyGui() { return TRUE; }
    virtual bool CanPaste();
    // Non-zero when the item can be opened; *folder tells whether it is one.
    virtual BOOL CanOpen(int item, BOOL* folder);
    // The drop effect stays in m_dropEffect; the answer is the preferred one.
    virtual DROPEFFECT EvaluateDrop(COleDataObject* data, DWORD keys, int x, int y);
    // The copy-paste interface holding the selected rows' items (no new
    // reference), or null.
    virtual OrvCopyPaste* BuildSelection();
    // A new data source of the selection (the caller's), or null.
    virtual COleDataSource* CreateDataSource(BOOL cut, int reserved);
    // target: a row, or -1 for the list itself.
    virtual HRESULT DropData(COleDataObject* data, DROPEFFECT effect, int target);
    // The text the rename editor starts with: the row's.
    virtual std::string RenameText(const CNBShiftRow& row) { return row.m_text; }

    // --- The control's operations
    CNBShiftRow* CreateRow(int index) override;
    int SelectRow(CNBShiftRow* row) override;
    void OpenItem(UINT flags, POINT pt) override;
    HRESULT Init(ISrvIniData* iniData, ULONG length) override;
    int GetToolTipText(int x, int y, CString* text) override;
    int BeginRename(CNBShiftRow* row) override;
    bool IsFolderRow(int index) override;
    int SetRowState(int index, uint32_t value, uint32_t mask) override;
    void BeginDrag() override;
    DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keys, CPoint point) override;
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keys, CPoint point) override;
    BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    DROPEFFECT OnDropEx(COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) override { return kDropUseOnDrop; }
    void OnDragLeave() override;
    DROPEFFECT OnDragScroll(DWORD, CPoint) override { return DROPEFFECT_NONE; }
    void DrawStateImage(wxDC& dc, CNBShiftRow& row, int x, int y, UINT style) override;
    void DrawMarks(wxDC& dc, CNBShiftRow& row, int x, int y, UINT style) override;
    void PostInitialUpdate() override {}

    // --- The owner's list interface
    HRESULT Navigate(ClOrvListParam* param);
    HRESULT GetCurParam(ClOrvListParam* param);
    HRESULT GetDataObject(IUnknown** out);
    HRESULT GetCopyPaste(OrvCopyPaste** out);
    DWORD SetMode(DWORD mask, DWORD bits);
    int GetSelectedItems(int** out);

    // --- The document list's events
    void OnListChanged() { SendNotify(ORV_LN_CHANGED, -1, 0); }
    void OnDataObjectReleased();

    // --- Commands
    void Copy();
    void Cut();
    void Sort();
    // The end of a rename with the editor's text (null: nothing); 1.
    LRESULT EndRename(LPCSTR text);
    // The popup of the context menu for this base.
    LPCSTR ContextMenuName() const { return m_bEditable ? "OrvShTreeEd" : "OrvShTree"; }
    DWORD Capabilities();

    // --- State
    BOOL SetNotify(BOOL on);
    DROPEFFECT GetDropEffect() const { return m_dropEffect; }
    bool IsCutPending() const { return m_bCutPending; }
    bool IsEditable() const { return m_bEditable; }
    int GetSortIndex() const { return m_nSortIndex; }
    int GetRenameRow() const { return m_nRenameRow; }
    OrvIListData* GetListData() const { return m_pListData; }
    TavAttr* GetAttribute() const { return m_pAttr; }
    TavMarks* GetMarks() const { return m_pMarks; }
    // The clock of the drag rules (whole seconds of the window layer's).
    ClOrvShiftDragClock& DragClock() { return m_dragClock; }

protected:
    LRESULT OnRenameEnded(WPARAM wParam, LPARAM lParam);
    LRESULT OnShiftKeyDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnContextMenuMsg(WPARAM wParam, LPARAM lParam);
    void OnCopy() { Copy(); }
    void OnCut() { Cut(); }
    void OnPaste() { PasteFromClipboard(); }
    void OnDelete() { DeleteSelected(); }
    void OnRename();
    void OnSort() { Sort(); }
    void OnUpdateCopy(CCmdUI* ui);
    void OnUpdateCut(CCmdUI* ui);
    void OnUpdatePaste(CCmdUI* ui);
    void OnUpdateRename(CCmdUI* ui);
    void OnUpdateSort(CCmdUI* ui);

    DECLARE_MESSAGE_MAP()
    DECLARE_INTERFACE_MAP()

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    DECLARE_GUIOBJ_PART(ClOrvShiftTree)

    DECLARE_COMLIST_PART(ClOrvShiftTree)

    BEGIN_INTERFACE_PART(ListEvents, TavListEvents)
        STDMETHOD(ListChanged)() override;
        STDMETHOD(DataObjectReleased)(IDataObject* data) override;
    END_INTERFACE_PART(ListEvents)

protected:
    // ISrvInitInstance's data: here the section's ini data.
    virtual HRESULT InitInstance(LPBYTE data, int length)
    {
        return Init(reinterpret_cast<ISrvIniData*>(data), static_cast<ULONG>(length));
    }
    void ReleaseData();
    void Unadvise();
    void Advise(ISrvGetInterface* source);
    void AttachImages();
    // Makes item the list data's current one (no list data: nothing).
    void MakeCurrent(int item);
    // The list item a row shows (here every row is one), -1 for none.
    virtual int RowItem(int row) const { return row; }
    // The row showing a list item.
    virtual int ItemRow(int item) const { return item; }
    // The sort dialog over the sorts (modal); IDOK with the chosen sort
    // and direction.
    virtual INT_PTR RunSortDialog(LONG_PTR* sort, int* direction);
    // The drag of source out of the window (modal); the effect taken.
    virtual DROPEFFECT RunDrag(COleDataSource* source, DROPEFFECT allowed);
    // Each selected row's item into the copy set.
    void AddSelectionToCopy();
    // The rows' cut flags again from the list data; changed rows in view repaint.
    void RefreshRowFlags();
    bool IsViewed(int item);
    // Scrolls the list a line up (-1) or down (1).
    void ScrollLine(int direction);

    DROPEFFECT m_dropEffect = DROPEFFECT_NONE;
    DWORD m_dragKeys = 0;
    BOOL m_bNotify = TRUE;
    OrvIListData* m_pListData = nullptr;
    OrvIListSorts* m_pSorts = nullptr;
    OrvIListColumns* m_pColumns = nullptr;
    OrvCopyPaste* m_pCopyPaste = nullptr;
    OrvIListConfig* m_pConfig = nullptr;
    TavFolderView* m_pFolderView = nullptr;
    TavAttr* m_pAttr = nullptr;
    TavMarks* m_pMarks = nullptr;
    TavCurObj* m_pCurObj = nullptr;
    int m_nSortIndex = -1;
    bool m_bSorting = false;
    bool m_bCutPending = false;
    ClOrvListEventsLink m_listEvents;
    DWORD m_dwMode = 0;
    bool m_bEditable = false;
    // The section's ini data (the control holds the reference).
    ISrvIniData* m_pIni = nullptr;
    // Reloads so far: a reload deletes every row.
    unsigned m_nReloads = 0;
    // The row under rename: its index and pointer as of reload m_nRenameReload.
    CNBShiftRow* m_pRenameRow = nullptr;
    int m_nRenameRow = -1;
    unsigned m_nRenameReload = 0;
    ClOrvShiftTipMemory m_tipMemory;
    ClOrvShiftDragClock m_dragClock;
};
