// ClOrvUnoShiftTree: the single-control shift tree navigator
// ("Z9-ORV.ClOrvUnoShiftTree.1"). A folder document shows it instead of a
// pilot: one shift tree holds the path from the base's top folder down to
// the current folder and, below it, the current folder's items. Opening a
// folder item moves it into the path; opening a path row takes that
// folder out of the path again, so its parent shows it selected. The
// path and row rules are in "guiobjects/orvunoshiftpath.h".
//
// It is made by its factory with a navigation parameter (ISrvInitInstance),
// gets the folder view of the base at InitialUpdate, makes its own folder
// list data (ClOrvFolderList) from its section at CreateGui, and tells
// its container (the parent window) through WM_SFC_USERNOTIFY: code 2
// (sent; a ClOrvDocParam the receiver owns) opens a document, code 5
// (posted; the navigator's window) asks for a reload after a change,
// code 6 (sent; a new CString the receiver owns) hands over the address
// of the current view. Keys it does not use go to the parent first.
//
// ClOrvUnoShiftTreeCD ("Z9-ORV.ClOrvUnoShiftTreeCD.1") is the same for
// bases on removable media: a CD-ROM drive change reloads it, and a
// document is marked viewed before it opens.
//
// Ownership: one reference on each interface held; the folder view's
// image list is only borrowed. GUI thread only.
#pragma once

#include "classlib/services/srvinidata.h"
#include "common/model/orvpilotparam.h"
#include "guiobjects/orvdevicesink.h"
#include "guiobjects/orvnavifaces.h"
#include "guiobjects/orvshifttree.h"
#include "guiobjects/orvunoshiftpath.h"

class ClNfDataBase;
class ClSfcEventSink;
class ClOrvDocParam;
class ClOrvGuiBookMark;
struct OrvISaveFolderOptions;
struct OrvISaveFolderWriter;

class ClOrvUnoShiftTree : public ClOrvShiftTree {
    DECLARE_DYNCREATE(ClOrvUnoShiftTree)

public:
    // Commands of the navigator (besides the folder shift tree's).
    static constexpr UINT kUpLevel = 53270;
    static constexpr UINT kCreateFolder = 53262;
    static constexpr UINT kViewAddress = 53291;
    static constexpr UINT kDocStatus = 53268;
    static constexpr UINT kAddToBinder = 53255;
    static constexpr UINT kAddToFavorites = 53282;
    static constexpr UINT kSaveAs = 57604;
    static constexpr UINT kAddFileToBase = 53284;
    static constexpr UINT kRemoveFromBase = 53285;
    static constexpr UINT kMoveUp = 53287;
    static constexpr UINT kMoveDown = 53288;
    // Codes of WM_SFC_USERNOTIFY to the container.
    static constexpr UINT kNotifyOpen = 2;
    static constexpr UINT kNotifyChanged = 5;
    static constexpr UINT kNotifyAddress = 6;
    // The mode bit that asks before a folder with contents is deleted.
    static constexpr DWORD kConfirmNonEmpty = 0x1;

    ClOrvUnoShiftTree();
    ~ClOrvUnoShiftTree() override;
    BOOL OnCreateAggregates() override;

    // --- Operations added, in slot order
    // The marks' events: any mark set repaints at once; a folder's mark
    // repaints when it is of this navigator's base (store).
    virtual void OnMarksChanged();
    virtual void OnMarkChanged(ULONG_PTR store, int value);
    // source: asked for the list data and the folder view.
    virtual HRESULT Bind(ISrvGetInterface* source, int flag);
    // A new document parameter for item (into param when given; the
    // caller's), or null.
    virtual ClOrvDocParam* MakeDocParam(int item, ClOrvDocParam* param);
    virtual bool FirstSelectedIsItem();
    virtual HRESULT SaveState(CString* text);
    virtual HRESULT RestoreState(LPCSTR text);

    // --- The folder shift tree's operations
    HRESULT InitialUpdate(BYTE* data, int length) override;
    long Reload(SFC_GUIUPDATE* record, UINT length) override;
    HWND CreateGui(CREATESTRUCT* cs) override;
    LRESULT SendNotify(UINT, int, LPARAM) override { return 1; }
    LRESULT OpenCurrent() override;
    void DeleteSelected() override;
    BOOL CanOpen(int row, BOOL* folder) override;
    bool CanPaste() override;
    void PasteFromClipboard() override;
    OrvCopyPaste* BuildSelection() override;
    // target: a row, or -1 for none under the point (the top folder).
    HRESULT DropData(COleDataObject* data, DROPEFFECT effect, int target) override;
    // An item's name alone (its row may show the sort value above it).
    std::string RenameText(const CNBShiftRow& row) override;
    CNBShiftRow* CreateRow(int index) override;
    int SelectRow(CNBShiftRow* row) override;
    bool IsFolderRow(int index) override;
    int SetRowState(int index, uint32_t value, uint32_t mask) override;
    int GetToolTipText(int x, int y, CString* text) override;
    void DrawIcon(wxDC& dc, CNBShiftRow& row, int x, int y, UINT style) override;
    void DrawStateImage(wxDC& dc, CNBShiftRow& row, int x, int y, UINT style) override;
    void DrawMarks(wxDC& dc, CNBShiftRow& row, int x, int y, UINT style) override;

    // --- Navigation
    // Opens row (-1: the top folder): into a folder, back up a path row, or
    // the document. False when nothing changed (a full path: the bell).
    bool Navigate(int row);
    DWORD SetNavigatorMode(DWORD mask, DWORD bits);
    // The item a row shows (-1 for a path row).
    int ItemOfRow(int row) const { return m_path.ItemOfRow(row); }
    const ClOrvUnoShiftPath& GetPath() const { return m_path; }
    const ClOrvPilotParam& GetParam() const { return m_param; }
    DWORD GetNavigatorMode() const { return m_dwNavMode; }
    // Whether the current item may swap places with the one before
    // (direction -1) or after (1).
    bool CanMove(int direction);
    // The folder a drop on row goes to: a path row's or a folder item's
    // own, the current folder for a document, the top folder for -1.
    ULONG DropFolder(int row);
    // The current row's document when it is a document item (one
    // reference): made current in the document list; null otherwise.
    TavCurObj* CurrentDocument();
    // The address of the current view (the object path cut at its last "/").
    bool CurrentViewAddress(CString* text);

protected:
    HRESULT InitInstance(LPBYTE data, int length) override;
    int RowItem(int row) const override { return m_path.ItemOfRow(row); }
    int ItemRow(int item) const override { return m_path.RowOfItem(item); }
    // The current folder's document list again, bound to the configuration.
    HRESULT TakeDocList();
    // Writes the view state into the navigation parameter.
    void WriteState();
    // Reads the navigation parameter's view state and shows it.
    void ApplyState();
    // The row to select once the rows are made, per the reload's record.
    void SelectAfterReload(const OrvUnoShiftTarget* target, int previousRow, bool shrunk, bool sameFolder);
    void PostToContainer(UINT code, LPARAM value);
    LRESULT SendToContainer(UINT code, LPARAM value);
    void ReleaseNavigator();

    LRESULT OnUnoKeyDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnUnoRenameEnded(WPARAM wParam, LPARAM lParam);
    void OnUpLevel();
    void OnCreateFolder();
    void OnViewAddress();
    // The folder view's copy-paste interface (one reference), or null.
    OrvCopyPaste* FolderCopyPaste();
    HRESULT DropInto(COleDataObject* data, DROPEFFECT effect, ULONG folder);
    // Takes the bookmark and favourites dialogs, hands the saver the folder view.
    void TakeDialogs();
    void SendSelectionTo(ClOrvGuiBookMark* dialog);
    void OnAddToBinder() { SendSelectionTo(m_pDlgBinder); }
    void OnAddToFavorites() { SendSelectionTo(m_pDlgFavorites); }
    void OnSaveAs();
    void OnAddFileToBase();
    void OnRemoveFromBase();
    void OnUpdateBinder(CCmdUI* ui);
    void OnUpdateFavorites(CCmdUI* ui);
    void OnUpdateSaveAs(CCmdUI* ui);
    void OnUpdateAddFile(CCmdUI* ui);
    void OnUpdateRemove(CCmdUI* ui);
    void OnMoveUp() { Move(-1); }
    void OnMoveDown() { Move(1); }
    void Move(int direction);
    void OnUpdateUpLevel(CCmdUI* ui);
    void OnUpdateCreateFolder(CCmdUI* ui);
    void OnUpdateAlways(CCmdUI* ui);
    void OnUpdateDocStatus(CCmdUI* ui);
    void OnUpdateMoveUp(CCmdUI* ui);
    void OnUpdateMoveDown(CCmdUI* ui);

    BOOL OnMarkEvent1(AFX_EVENT* event);
    BOOL OnMarkEvent2(AFX_EVENT* event);
    // Connects the marks' events (the sink made once, reused on later binds).
    void ConnectMarkEvents();

    DECLARE_MESSAGE_MAP()
    DECLARE_INTERFACE_MAP()
    DECLARE_EVENTSINK_MAP()

    BEGIN_INTERFACE_PART(GetIface, ISrvGetInterface)
        STDMETHOD(GetInterface)(REFIID iid, void** out, LPBYTE data, int length, const CRuntimeClass* kind) override;
    END_INTERFACE_PART(GetIface)

    BEGIN_INTERFACE_PART(ViewState, OrvIViewState)
        STDMETHOD(SaveState)(CString* text, HWND pane) override;
        STDMETHOD(RestoreState)(LPCSTR text, HWND pane) override;
        STDMETHOD(IsShowing)(ULONG_PTR value, HWND pane) override;
    END_INTERFACE_PART(ViewState)

    BEGIN_INTERFACE_PART(NavigatorMode, OrvINavigatorMode)
        STDMETHOD(SetValue)(HWND window, DWORD value) override;
        STDMETHOD_(DWORD, GetValue)(HWND window) override;
        STDMETHOD(SelectFolder)(HWND window, DWORD folderId) override;
        STDMETHOD_(DWORD, SetMode)(DWORD mask, DWORD bits) override;
    END_INTERFACE_PART(NavigatorMode)

    IUnknown* m_pObjID = nullptr;
    ClOrvPilotParam m_param;
    ClSrvIniSection m_section;
    TavDList* m_pDocList = nullptr;
    ClOrvUnoShiftPath m_path;
    TavCurObj* m_pFolderObject = nullptr;   // the folder view's current object
    // The folder view's current object's store (TavCurObj slot 4).
    ULONG_PTR m_currentObjectId = 0;
    ClSfcEventSink* m_pMarkSink = nullptr;  // owned
    ClOrvGuiBookMark* m_pDlgBinder = nullptr;
    ClOrvGuiBookMark* m_pDlgFavorites = nullptr;
    OrvISaveFolderWriter* m_pSaver = nullptr;
    OrvISaveFolderOptions* m_pSaverOptions = nullptr;
    DWORD m_dwNavMode = 0;
    int m_nRemembered = -1;     // a stable position to select again, -1 none
    HIMAGELIST m_hFolderImages = nullptr;  // the folder view's copy, owned
    ULONG m_shownFolder = 0;    // the folder the rows were last made of
};

class ClOrvUnoShiftTreeCD : public ClOrvUnoShiftTree {
    DECLARE_DYNCREATE(ClOrvUnoShiftTreeCD)

public:
    ClOrvUnoShiftTreeCD();
    ~ClOrvUnoShiftTreeCD() override;
    LRESULT OpenCurrent() override;
    // A drive event: a CD-ROM drive (type 5) reloads the rows.
    void OnDeviceEvent(int drive, int type, int state);

protected:
    HRESULT InitInstance(LPBYTE data, int length) override;
    int RowItem(int row) const override { return m_path.ItemOfRow(row); }
    int ItemRow(int item) const override { return m_path.RowOfItem(item); }

    BOOL OnDriveEvent(AFX_EVENT* event);
    DECLARE_EVENTSINK_MAP()

private:
    ClOrvDeviceSink m_deviceSink;
};
