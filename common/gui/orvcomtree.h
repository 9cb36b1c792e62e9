// ClOrvComTree: the folder tree GUI object. A tree control (ClSfcComTree)
// that shows a base's folder tree (TavFolderView) one node per folder, and
// at the same time the COM object its host view talks to: ISrvInitInstance,
// ISrvGuiObj, OrvIComTree ("common/gui/orvicomtree.h"), the TavListEvents
// sink it advises on the folder view, and ISfcLocalSearch, in that order.
//
// Start-up: made by run-time class, Init reads the object's section ("Mode"
// replaces the tree style word, whose bit 0 protects non-empty folders from
// deletion; "_Attrib" names the attribute of the folder names), CreateGui
// makes the window, InitialUpdate takes the folder view from the host and
// inserts the root node, expanded and selected, with a placeholder child.
//
// Nodes. A node's item data is its folder handle. A node whose sub-folders
// are not loaded yet has one placeholder child (item data -1) whose
// children count is asked by callback: the first time the placeholder is
// shown (its parent expanded) the count is answered 0 and 0x8000 is posted
// with the node, whose handler replaces the placeholder by the sub-folders.
// Node handles travel in posted messages (0x8000, 0x8001); a node deleted
// before delivery is recognised by the tree's live-handle check and the
// handler does nothing.
//
// The redraw state (SetWindowRedraw) also gates the notifications to the
// container and the lazy loading: nothing is sent while it is off, except
// ORVTN_LEAVING.
//
// Cycles. A damaged base may list a folder among the sub-folders of its
// own descendant. The walks that descend on their own (ExpandAllSubitem,
// a recursive FindItem, CollapseAllSubitem) never descend into a node
// whose folder already lies on the path from the root to it; the user's
// own clicks still open one level at a time.
//
// DeleteNode(node, FALSE) deletes a non-empty folder even with the
// protection bit: callers use it for deletions they have decided on.
//
// Lifetime: deleted by its last COM release; the destructor destroys the
// image list, unadvises the sink and releases the folder view, the name
// attribute and the copy-paste interface. GUI thread only.
#pragma once

#include <vector>

#include "classlib/services/srvinidata.h"
#include "classlib/services/strlists.h"
#include "classlib/ui/sfccomtree.h"
#include "classlib/ui/sfclocalsearch.h"
#include "classlib/ui/srvguiobjpart.h"
#include "common/gui/orvicomtree.h"
#include "common/model/coord.h"
#include "contracts/tavinterfaces.h"

struct IConnectionPoint;
class CCmdUI;

class ClOrvComTree : public ClSfcComTree {
    DECLARE_DYNCREATE(ClOrvComTree)

public:
    // Mode bit: a folder with content cannot be deleted.
    static constexpr DWORD kProtectNonEmpty = 0x01;
    // The placeholder's item data.
    static constexpr DWORD_PTR kPlaceholder = static_cast<DWORD_PTR>(-1);
    // Private messages: fill a placeholder (wParam: the placeholder), and
    // select a folder (wParam: the folder, lParam: the start node).
    static constexpr UINT kFillNode = 0x8000;
    static constexpr UINT kSetFolder = 0x8001;
    // Commands besides the framework's copy, cut and paste.
    static constexpr UINT kDeleteCommand = 53263;
    static constexpr UINT kRenameCommand = 53264;
    static constexpr UINT kCopyFolders = 53304;
    static constexpr UINT kPasteFolders = 53305;

    ClOrvComTree();
    ~ClOrvComTree() override;

    // The base's operations.
    void BeginDrag(NMHDR* header, LRESULT* result) override;
    DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keys, CPoint point) override;
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keys, CPoint point) override;
    BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    DROPEFFECT OnDropEx(COleDataObject* data, DROPEFFECT effect, DROPEFFECT list, CPoint point) override;
    void OnDragLeave() override;
    DROPEFFECT OnDragScroll(DWORD keys, CPoint point) override;
    long InitialUpdate(BYTE* const data, int len) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // Its own virtual operations, in slot order.
    // data: the ISrvIniData on the object's section. 0, or E_FAIL without a
    // name attribute.
    virtual long Init(BYTE* const data, int len);
    // data: the host's SFC_GUIUPDATE. Hint 0 refreshes the whole tree, -1
    // (or no record) the selected node's sub-tree, any other the folder's.
    virtual long Update(BYTE* const data, int len);
    virtual HWND CreateViews(CREATESTRUCT* cs);
    // Sends the notification record for node (-1: the selected node); 0
    // when nothing was sent.
    virtual LRESULT SendNotifyMessageA(UINT code, HTREEITEM node, LPARAM param);
    virtual void UpdateTree(HTREEITEM node, BOOL recursive);
    virtual BOOL RenameNode(const char* text, HTREEITEM node);
    virtual BOOL DeleteNode(HTREEITEM node, BOOL confirm);
    virtual long Search(const char* text, DWORD flags);
    virtual BOOL CanChangeItem(HTREEITEM node);
    virtual void OnDrag(COleDataObject* data, DWORD keys, CPoint point);

    // Non-virtual operations the derived trees use.
    TavFolderView* GetIFolderView() const { return m_pFolderView; }
    void SetIFolderView(TavFolderView* view);
    TavAttr* GetIAttrName() const { return m_pAttrName; }
    void SetIAttrName(TavAttr* attribute);
    // The commands' target: the context item, else the drop-highlighted
    // node, else the selected node.
    HTREEITEM GetHilightedItem();
    DWORD GetFolder(HTREEITEM node);
    DWORD GetRootFolder();
    BOOL CurItemIsRoot();
    HTREEITEM GetParentItem(HTREEITEM node);
    DWORD GetParentFolder(HTREEITEM node);
    HTREEITEM InsertItemToTree(HTREEITEM parent, LPCSTR text, DWORD folder, UINT stateMask, UINT state);
    HTREEITEM FindItem(DWORD folder, HTREEITEM start, BOOL recursive);
    using CTreeCtrl::SelectItem;
    DWORD SelectItem(DWORD folder, HTREEITEM start, BOOL recursive);
    void UpdateItems(HTREEITEM node, BOOL recursive);
    void UpdateTreeItem(HTREEITEM node);
    // "######" for a folder without a readable name; valid until the next call.
    const char* GetFolderName(DWORD folder);
    BOOL SetFolderName(const char* text, DWORD folder);
    BOOL RenameItem(HTREEITEM node);
    // A new data source for node (null: the target node), or null. The
    // caller releases it (InternalRelease).
    COleDataSource* CopySelection(BOOL cut, BOOL folders, HTREEITEM node);
    HRESULT Paste(BOOL folders, COleDataObject* data, DROPEFFECT effect, DWORD folder);
    HRESULT SetFolderByIDPath(ClDWordArray* path);
    HRESULT GetFolderIDPath(ClDWordArray* path);
    HRESULT SetFolderByPath(DBA_ARRAY* path);
    HRESULT GetPathByFolder(DBA_ARRAY* path, HTREEITEM node);
    void ExpandAllSubitem(HTREEITEM node);
    void CollapseAllSubitem(HTREEITEM node);
    void InsertSubItems(HTREEITEM node);
    // The handlers the derived trees call from their own message maps.
    afx_msg LRESULT OnFillNodeTree(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSelChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnDblClk(NMHDR* header, LRESULT* result);

    // The interfaces' own members.
    HTREEITEM GetContextItem() const { return m_hContextItem; }
    HTREEITEM GetCutItem() const { return m_hCutItem; }
    DROPEFFECT TestDropEffect() const { return m_dropEffect; }
    DWORD SetMode(DWORD mask, DWORD bits);
    BOOL HasSelection();
    HRESULT GetDataObject(IUnknown** out);
    HRESULT PostSetFolder(DWORD folder, HTREEITEM start);
    HRESULT SetFolderPath(ClOrvTreeParam* param);
    HRESULT GetFolderPath(ClOrvTreeParam* param);
    HRESULT GetFoundRect(RECT* rect);
    BOOL DestroyGui();
    void OnActivate(BOOL active);
    // TavListEvents.
    void OnListChanged();
    void OnDataObjectReleased();

protected:
    // Where the container's notifications go: WM_NOTIFY to the parent
    // window, with the header's window and id filled in. Tests without a
    // display record them instead.
    virtual LRESULT SendToContainer(NMHDR* header);
    // Where the tree's deferred work goes: posted to the tree window.
    virtual BOOL PostToTree(UINT message, WPARAM wParam, LPARAM lParam);

    // A node argument resolved: -1 the selected node, TVI_ROOT the root.
    HTREEITEM Resolve(HTREEITEM node);
    bool IsPlaceholder(HTREEITEM node);
    // Whether node is a child of the root node.
    BOOL IsRootChild(HTREEITEM node);
    // The folder view's image list (owned from now on, null: none)
    // becomes the control's normal list; the one held before is destroyed.
    void TakeImageList(HIMAGELIST images);
    // The control's labels become editable (TVS_EDITLABELS).
    void AllowLabelEditing();
    // Replaces node's placeholder child by the sub-folders, at once.
    void FillPlaceholder(HTREEITEM node);
    // Whether node's folder is also the folder of one of its ancestors.
    bool FolderOnPath(HTREEITEM node);
    bool CanChangeFolders();
    // The folders from the root to node (node -1: the selected node);
    // false when the walk met a node without a folder.
    bool FolderPathTo(HTREEITEM node, std::vector<DWORD>* folders);
    // Expands the path from the root through folders (after the root's
    // own), each element turned into a folder by toFolder; selects the
    // node reached. E_FAIL when an element is not found.
    template <class Convert>
    HRESULT SelectFolderPath(const std::vector<DWORD>& elements, Convert toFolder);
    void ShowContextMenu(CPoint point);
    void CopyToClipboard(BOOL cut, BOOL folders);
    void PasteClipboard(BOOL folders);
    void ReleaseAll();
    // The folder's name, or null when it cannot be read.
    const char* ReadFolderName(DWORD folder);
    // Sets the horizontal scroll to its start.
    void ScrollToLeft();

    afx_msg void OnGetDispInfo(NMHDR* header, LRESULT* result);
    afx_msg void OnSelChanging(NMHDR* header, LRESULT* result);
    afx_msg LRESULT OnSetFolder(WPARAM wParam, LPARAM lParam);
    afx_msg void OnRClick(NMHDR* header, LRESULT* result);
    afx_msg void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
    afx_msg void OnEndLabelEdit(NMHDR* header, LRESULT* result);
    afx_msg void OnKeyDown(NMHDR* header, LRESULT* result);
    afx_msg void OnItemExpanding(NMHDR* header, LRESULT* result);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg void OnEditCopy() { CopyToClipboard(FALSE, FALSE); }
    afx_msg void OnCopyFolders() { CopyToClipboard(FALSE, TRUE); }
    afx_msg void OnEditCut() { CopyToClipboard(TRUE, FALSE); }
    afx_msg void OnEditPaste() { PasteClipboard(FALSE); }
    afx_msg void OnPasteFolders() { PasteClipboard(TRUE); }
    afx_msg void OnRenameItem();
    afx_msg void OnDeleteItem() { DeleteNode(ORV_TREE_CARET, TRUE); }
    afx_msg void OnUpdateCopy(CCmdUI* ui);
    afx_msg void OnUpdateCut(CCmdUI* ui);
    afx_msg void OnUpdatePaste(CCmdUI* ui);
    afx_msg void OnUpdateRename(CCmdUI* ui);

    DECLARE_MESSAGE_MAP()

    BOOL m_bEditArmed = FALSE;
    TavFolderView* m_pFolderView = nullptr;
    TavAttr* m_pAttrName = nullptr;
    OrvCopyPaste* m_pCopyPaste = nullptr;
    CString m_strLabel;
    BOOL m_bEditing = FALSE;
    HIMAGELIST m_hImages = nullptr;
    HTREEITEM m_hContextItem = nullptr;
    IConnectionPoint* m_pEventPoint = nullptr;
    DWORD m_dwEventCookie = 0;
    HTREEITEM m_hCutItem = nullptr;
    DROPEFFECT m_dropEffect = DROPEFFECT_NONE;
    DWORD m_dwDragKeys = 0;
    BOOL m_bEditLabels = FALSE;  // the folder view allows renaming (TVS_EDITLABELS)
    CString m_strName;  // the folder name last handed out

public:
    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    DECLARE_GUIOBJ_PART(ClOrvComTree)

    BEGIN_INTERFACE_PART(ComTree, OrvIComTree)
        STDMETHOD_(TavFolderView*, GetIFolderView)() override;
        STDMETHOD(SetIFolderView)(TavFolderView* view) override;
        STDMETHOD_(DWORD, GetFolder)(HTREEITEM node) override;
        STDMETHOD(PostSetFolder)(DWORD folder, HTREEITEM start) override;
        STDMETHOD_(DWORD, GetParentFolder)(HTREEITEM node) override;
        STDMETHOD_(DWORD, GetRootFolder)() override;
        STDMETHOD_(HTREEITEM, GetRootItem)() override;
        STDMETHOD_(HTREEITEM, GetCurItem)() override;
        STDMETHOD_(HTREEITEM, GetParentItem)(HTREEITEM node) override;
        STDMETHOD_(BOOL, CurItemIsRoot)() override;
        STDMETHOD_(const char*, GetFolderName)(DWORD folder) override;
        STDMETHOD_(BOOL, SetFolderName)(const char* text, DWORD folder) override;
        STDMETHOD_(BOOL, RenameItem)(HTREEITEM node) override;
        STDMETHOD_(BOOL, DeleteNode)(HTREEITEM node, BOOL confirm) override;
        STDMETHOD_(DWORD, SelectItem)(DWORD folder, HTREEITEM start, BOOL recursive) override;
        STDMETHOD_(BOOL, SelectNode)(HTREEITEM node) override;
        STDMETHOD(SetFolderPath)(ClOrvTreeParam* param) override;
        STDMETHOD(GetFolderPath)(ClOrvTreeParam* param) override;
        STDMETHOD_(BOOL, HasSelection)() override;
        STDMETHOD(GetDataObject)(IUnknown** out) override;
        STDMETHOD_(DWORD, SetMode)(DWORD mask, DWORD bits) override;
    END_INTERFACE_PART(ComTree)

    BEGIN_INTERFACE_PART(ListEvents, TavListEvents)
        STDMETHOD(ListChanged)() override;
        STDMETHOD(DataObjectReleased)(IDataObject* data) override;
    END_INTERFACE_PART(ListEvents)

    BEGIN_INTERFACE_PART(LocalSearch, ISfcLocalSearch)
        STDMETHOD(Search)(const char* text, DWORD flags) override;
        STDMETHOD(Mark)() override;
        STDMETHOD(GetFoundRect)(RECT* rect) override;
    END_INTERFACE_PART(LocalSearch)

    DECLARE_INTERFACE_MAP()
};
