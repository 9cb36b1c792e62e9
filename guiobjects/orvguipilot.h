// ClOrvGuiPilot: the pilot navigator, the three-pane browser of a reference
// book: a folder tree on the left, the contents of the tree's folder in a
// list on the right and, when the list style asks for it, a comment pane
// under the list. The panes are GUI objects of their own, made from the
// pilot's section; a ClOrvFolderList that the pilot owns feeds the list.
//
// The section (read through the navigation parameter's ISrvIniData):
//   "PilotListStyle"       the list style (blanks removed; required unless
//                          the parameter carries one; watched: a change
//                          rebuilds the list pane);
//   "Mode"                 mode bits (integer notation) for tree and list;
//   "MarkOverlayImageList" image list of the mark overlays: with it the
//                          pilot listens to the base's marks;
//   "SearchDlgFlag"        flags of the find dialog;
//   "BrowseDoc"            not empty: the comment is shown as HTML;
//   "CLSID_PilotTree"      the tree pane's class (else a ClOrvComTree);
//   "_PilotListStyle_*"    one sub-section per list style: "ObjID" the
//                          style, "CLSID" the list pane's class;
//   "Pane_" + style        "Comment" not "0": a comment pane under the list;
//   and the folder list's own keys (columns, sorts, attributes).
//
// Panes: the tree is kind 0 (control id 0xE900), the list kind 1 (0xE901),
// the comment kind 2 (0xE911, or 0 when a style change added it). The
// pilot turns their notifications into navigation and tells its container
// (the parent of its frame) with WM_SFC_USERNOTIFY (orvnavnotify.h).
//
// The pilot works without windows too: panes can be loaded and bound, and
// the state saved and restored, before or without CreateGui; the active
// pane is then the one last made active.
//
// Lifetime: a COM object made by its class factory (the ClSfcObjID
// aggregate with it), deleted by its last release; the server stays loaded
// while it lives. GUI thread only.
#pragma once

#include "classlib/services/sfcwin.h"
#include "classlib/ui/srvguiobjpart.h"
#include "common/gui/orvicomtree.h"
#include "guiobjects/orvlistnavigator.h"
#include "guiobjects/orvnavifaces.h"
#include "guiobjects/orvpilotcmdrules.h"
#include "contracts/tavinterfaces.h"

class CCmdUI;
class ClOrvGuiBookMark;
class ClOrvDocParam;
class ClOrvParam;
class ClOrvPilotParam;
class ClSplitter;
struct OrvIListSorts;
struct ACCESS_DOC_BASE;
struct AFX_EVENT;

class ClOrvGuiPilot : public ClOrvListNavigator {
    DECLARE_DYNCREATE(ClOrvGuiPilot)

public:
    enum : int { kTreePane = 0, kListPane = 1, kCommentPane = 2 };
    static constexpr UINT kTreeId = 0xE900;
    static constexpr UINT kListId = 0xE901;
    static constexpr UINT kCommentId = 0xE911;
    static constexpr DWORD kFrameStyle = 0x52000000;  // WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN
    // The value kept for OrvINavigatorMode until its caller sets one.
    static constexpr DWORD kInitialValue = 5;

    ClOrvGuiPilot();
    ~ClOrvGuiPilot() override;

    // Init (ClOrvListNavigator) fails also without a list style, or when the
    // parameter cannot take the pilot's object id.
    // Makes the panes' objects and the folder list (no windows); E_FAIL at
    // the first one that cannot be made, with none of them kept.
    HRESULT LoadPanes();
    // Gives the panes their data sources and the saved tree and list state.
    void BindPanes();
    // LoadPanes, the windows in cs->hwndParent and BindPanes; the frame's
    // handle, null on failure.
    HWND CreateGui(CREATESTRUCT* cs);
    void DestroyGui() override;

    // The folder object of the reference book (one reference taken;
    // E_FAIL for null).
    HRESULT SetFolder(TavFolderView* folder);

    // Pane notifications (WM_NOTIFY from the tree and the list); the
    // result is the notification's.
    LRESULT OnTreeNotify(UINT code, const ORVTREENOTIFY* notify);
    LRESULT OnListNotify(UINT code, const ORV_NMCOMLIST* notify);
    // NM_KEYDOWN of the tree or the list: TRUE when the key was taken.
    LRESULT OnPaneKeyDown(const NMKEY* key);

    // The tree chose folderId (item: the tree's node).
    void ChooseFolder(HTREEITEM item, DWORD folderId);
    // The list opened item (-1: nothing).
    void OpenListItem(int item, LPARAM value);
    // A navigation parameter for the document of the list's item, filled
    // into fill when given (else a new one); null on failure (a new one is
    // deleted then).
    ClOrvDocParam* MakeDocParam(int item, ClOrvDocParam* fill);
    // Refills the comment pane when it is due.
    void RefreshComment();
    // What the comment pane shows: the selected folder's name with the
    // tree active, the list item's comment with the list active; false
    // when there is nothing to show.
    bool GetCommentText(CString* text);
    // Tab and Shift+Tab between the panes, then the active pane, the outer
    // splitter and the frame; TRUE when the message was taken.
    BOOL PreTranslate(MSG* msg);

    HRESULT SaveState(CString* text);
    // The tree's path, the list's state and the active pane into the
    // pilot's parameter (it has one).
    void KeepViewState();
    HRESULT RestoreState(LPCSTR text);
    // A new "PilotListStyle": only the list pane is rebuilt. 0 when the
    // style is the same, S_OK, or E_FAIL (no list pane until the next
    // successful change).
    HRESULT ChangeListStyle(LPCSTR value);

    // The marks' events: 1 a document mark (its number), 2 a folder mark
    // (the tree store as a pointer-sized number, the folder).
    void OnDocMarkSet();
    void OnFolderMarkSet(ULONG_PTR store);

    // The kind of the active pane, -1 without panes.
    int GetActivePane();
    void SetActivePane(int kind);

    // ISrvGetInterface: the folder object and the folder list.
    HRESULT GetPaneInterface(REFIID iid, void** out);

    // The reference-book commands (orvguipilotcmd*.cc). Each runs through
    // the frame's routing, or directly through OnCmdMsg; a command whose
    // objects are missing, or whose storage step fails, does nothing more.
    // What the update rules see now, for command id (the send-to commands
    // look their program up).
    SPilotCmdState GetCmdState(UINT id);
    // The context menu of the pane of kind at the notified screen point
    // (null or negative: 4 pixels into the pane).
    void ContextMenu(int kind, const POINT* point);
    void OnCreateGroup();
    void OnSort();
    void OnUpLevel();
    void OnSaveList();
    void OnAddFileToDb();
    void OnRemoveFromDb();
    void OnFindText();
    void OnAttributes();
    void OnSendTo(UINT id);
    void OnRefToView();
    void OnUpdateCommand(CCmdUI* cmdUI);

    const CString& GetFileRoot() const { return m_strFileRoot; }

    const ClOrvPilotParam* GetParam() const { return m_pParam; }
    const CString& GetListStyle() const;
    DWORD GetValue() const { return m_dwValue; }
    OrvIComTree* GetTree() const { return m_pTree; }
    ISrvGuiObj* GetComment() const { return m_pCommentObj; }
    bool IsCommentDue() const { return m_bRefreshComment; }
    HWND GetFrameHandle() const { return m_hFrame; }
    ClSplitter* GetOuterSplitter() const { return m_pOuter; }
    ClSplitter* GetInnerSplitter() const { return m_pInner; }

protected:
    // Tells the container (the parent of the frame); 0 without a frame.
    virtual LRESULT SendToContainer(WPARAM code, LPARAM data);
    virtual BOOL PostToContainer(WPARAM code, LPARAM data);
    // Redraws the pane of kind now.
    virtual void RedrawPane(int kind);
    // The dialogs and programs the commands open (tests replace them):
    // the sort dialog over sorts (its result); the delete-files dialog
    // offering paths; the find dialog on target; the popup of the pilot's
    // menu at a screen point (the command chosen, 0 for none); program
    // started with the argument file (0 or a Win32 error).
    virtual INT_PTR RunSortDialog(OrvIListSorts* sorts, LONG_PTR* sort, int* direction);
    virtual INT_PTR OfferFilesToDelete(const CStringArray& paths);
    virtual int RunFindDialog(ISfcLocalSearch* target);
    virtual UINT TrackMenu(LPCSTR popup, const POINT& point);
    virtual DWORD StartProgram(const CString& program, const CString& file);

    // The pilot's section current, with the ini data into *ini; what was
    // current before comes back when the guard goes.
    using ClOrvListNavigator::EnterSection;
    bool EnterSection(ISrvIniData** ini) const
    {
        *ini = m_pIni;
        return EnterSection();
    }
    HRESULT Bind(const ClOrvParam* param) override;
    void ConnectMarks(ISrvIniData* ini);
    void MakeSaver(ISrvIniData* ini);
    void ReadFileRoot(ISrvIniData* ini);
    // The content attribute's text of object joined to the file root (see
    // PilotDocumentFile); false when there is none. *contents is the
    // attribute, made at the first call (one reference, the caller's) and
    // bound to each later object.
    bool DocumentFile(TavCurObj* object, TavAttr** contents, CString* path);
    // The active pane's selection as a data object to dialog.
    void SendSelectionTo(ClOrvGuiBookMark* dialog) override;
    // The focused list item made current in the document list, and its
    // current object (one reference); null for none, a folder or failure.
    TavCurObj* FocusedObject(int* item);
    // Sends code 5 with the frame handle: the reference book changed.
    void TellChanged();
    bool WantsComment(LPCSTR style) const;
    HRESULT MakeTree();
    void ReleasePanes();
    void Forget() override;

    // Windows (orvguipilotwnd.cc).
    HWND CreateWindows(CREATESTRUCT* cs);
    // The list (and a comment pane) in the outer column 1 after a style
    // change; FALSE when the list's window cannot be made.
    BOOL PlaceNewList();
    HWND PlacePane(ClSplitter* splitter, int row, int col, ISrvGuiObj* object, UINT id);
    void DestroyListWindow();
    HWND PaneHandle(int kind) const;
    ISrvGuiObj* PaneObject(int kind) const;

    BOOL OnMarkEvent1(AFX_EVENT* event);
    BOOL OnMarkEvent2(AFX_EVENT* event);

    // Message map handlers.
    void OnTreeNotifyMsg(NMHDR* header, LRESULT* result);
    void OnListNotifyMsg(NMHDR* header, LRESULT* result);
    void OnKeyDownMsg(UINT id, NMHDR* header, LRESULT* result);

    ClOrvPilotParam* m_pParam = nullptr;  // owned
    DWORD m_dwValue = kInitialValue;
    DWORD m_dwMode = 0;
    int32_t m_nModeSet = 0;
    int32_t m_nBaseWritable = 0;
    int32_t m_nBrowseDoc = 0;
    CString m_strFileRoot;  // the base's file root, empty when unknown

    // The tree and comment panes, one reference on each interface.
    ISrvGuiObj* m_pTreeObj = nullptr;
    OrvIComTree* m_pTree = nullptr;
    ISfcLocalSearch* m_pTreeSearch = nullptr;
    ISrvGuiObj* m_pCommentObj = nullptr;
    TavDList* m_pDocList = nullptr;

    TavFolderView* m_pFolder = nullptr;
    ACCESS_DOC_BASE* m_pAttrSource = nullptr;  // not counted
    // Windows.
    ClSplitter* m_pOuter = nullptr;
    ClSplitter* m_pInner = nullptr;
    HWND m_hFrame = nullptr;
    UINT m_nHostId = 0;
    HWND m_hPanes[3] = {nullptr, nullptr, nullptr};  // the objects' windows by kind
    HTREEITEM m_hLastTreeItem = nullptr;
    bool m_bRefreshComment = false;
    int m_nActivePane = kTreePane;

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    BEGIN_INTERFACE_PART(GetIface, ISrvGetInterface)
        STDMETHOD(GetInterface)(REFIID iid, void** out, LPBYTE data, int length,
                                const CRuntimeClass* runtimeClass) override;
    END_INTERFACE_PART(GetIface)

    DECLARE_GUIOBJ_PART(ClOrvGuiPilot)

    BEGIN_INTERFACE_PART(NavigatorMode, OrvINavigatorMode)
        STDMETHOD(SetValue)(HWND window, DWORD value) override;
        STDMETHOD_(DWORD, GetValue)(HWND window) override;
        STDMETHOD(SelectFolder)(HWND window, DWORD folderId) override;
        STDMETHOD_(DWORD, SetMode)(DWORD mask, DWORD bits) override;
    END_INTERFACE_PART(NavigatorMode)

    BEGIN_INTERFACE_PART(IniSink, ISrvIniSink)
        STDMETHOD(OnValueChanged)(ULONG_PTR cookie, LPCSTR value) override;
    END_INTERFACE_PART(IniSink)

    BEGIN_INTERFACE_PART(ViewState, OrvIViewState)
        STDMETHOD(SaveState)(CString* text, HWND pane) override;
        STDMETHOD(RestoreState)(LPCSTR text, HWND pane) override;
        STDMETHOD(IsShowing)(ULONG_PTR value, HWND pane) override;
    END_INTERFACE_PART(ViewState)

    DECLARE_INTERFACE_MAP()
    DECLARE_MESSAGE_MAP()
    DECLARE_EVENTSINK_MAP()
};
