// ClOrvListNavigator: what the list navigators share, the pilot
// (ClOrvGuiPilot) and the reference list (ClOrvGuiDocRefList). Each is a
// COM document with the object id aggregate, holding the server's
// application lock while it lives, bound at Init to its section of the
// navigation parameter's configuration, showing a list pane of the
// configured list style over a folder list, following the base's marks,
// saving its list through the saver and sending its selection to the
// base's binder or the favourites.
//
// A derived navigator binds its own objects (Bind), lets them go (Forget)
// and says what its selection is (SendSelectionTo). GUI thread only.
#pragma once

#include "classlib/services/sfcwin.h"
#include "classlib/services/srvinidata.h"
#include "classlib/ui/cldoc.h"
#include "classlib/ui/sfclocalsearch.h"
#include "classlib/ui/srvguiobj.h"
#include "common/gui/folderlistiface.h"
#include "common/gui/orvcomlistiface.h"
#include "contracts/tavinterfaces.h"

class CCmdUI;
class CWnd;
class ClFrameWnd;
class ClOrvGuiBookMark;
class ClOrvParam;
class ClSfcEventSink;
struct OrvISaveFolderOptions;
struct OrvISaveFolderWriter;

class ClOrvListNavigator : public ClDoc {
    DECLARE_DYNAMIC(ClOrvListNavigator)

public:
    // Takes the application lock; the object id aggregate and the lock go
    // with the object.
    ClOrvListNavigator();
    ~ClOrvListNavigator() override;

    BOOL OnCreateAggregates() override;

    // Binds the navigator to param's configuration: E_FAIL without a
    // parameter, ini data or object id; otherwise a second Init starts
    // over (windows and binding gone) and Bind decides, leaving nothing
    // bound when it fails. The section current at the call is current
    // again afterwards.
    virtual HRESULT Init(const ClOrvParam* param);
    virtual void DestroyGui() = 0;

    // The selection to the base's binder or to the favourites (nothing
    // without the dialog or a selection).
    void OnAddToBinder();
    void OnAddToFavorites();
    // The status pane: the list's current item among its items, off
    // without a list state.
    void OnUpdateDocStatus(CCmdUI* cmdUI);

    // Test hook: the saver the save command writes with (a reference
    // taken; the options keep the saver made when the navigator bound).
    void TestSetSaver(OrvISaveFolderWriter* saver);
    ClOrvGuiBookMark* GetBinderDialog() const { return m_pDlgBinder; }
    ClOrvGuiBookMark* GetFavoritesDialog() const { return m_pDlgFavorites; }
    OrvIComList* GetList() const { return m_pList; }
    ISfcLocalSearch* GetListSearch() const { return m_pListSearch; }
    OrvIListData* GetListData() const { return m_pListData; }
    TavMarks* GetMarks() const { return m_pMarks; }

protected:
    // param's copy and the navigator's objects, from the section current at
    // the call (the ini data is held already).
    virtual HRESULT Bind(const ClOrvParam* param) = 0;
    // Everything Bind and the panes hold let go (ReleaseBinding among it).
    virtual void Forget() = 0;
    // The selection as a data object to dialog.
    virtual void SendSelectionTo(ClOrvGuiBookMark* dialog) = 0;

    // The navigator's section current; what was current before comes back
    // when the caller's guard goes.
    bool EnterSection() const;
    // The list pane of style with its interfaces; nothing kept on failure.
    HRESULT MakeList(LPCSTR style);
    void ReleaseList();
    // The folder list feeding the list pane, made in the navigator's
    // section, with its sorts counted and the marks given when followed;
    // E_FAIL when it cannot be had (the caller lets its panes go).
    HRESULT MakeListData();
    // The list into the saver's file, titled after the navigator's base:
    // head (null: the folder view's current folder) above the items, each
    // number after prefix, header above all (null for none); the list's
    // selection taken for the saver first when selection is set and its
    // copy cleared after. A wait cursor and busy's drawing held meanwhile.
    // Nothing without the saver or the base, or when the file is not opened.
    void SaveList(TavCurObj* head, LPCSTR prefix, LPCSTR header, bool selection, const CWnd* busy);
    // The marks, the saver, the style key's advice, the section and the
    // ini data let go.
    void ReleaseBinding();

    ISrvIniData* m_pIni = nullptr;  // one reference
    ClSrvIniSection m_section;
    IUnknown* m_pObjID = nullptr;   // the aggregate's inner unknown
    ULONG_PTR m_dwStyleCookie = 0;  // "PilotListStyle" advised
    int32_t m_nHasSorts = 0;
    DWORD m_dwSearchFlags = 0;

    // The list pane and the folder list, one reference on each interface.
    ISrvGuiObj* m_pListObj = nullptr;
    OrvIComList* m_pList = nullptr;
    ISfcLocalSearch* m_pListSearch = nullptr;
    OrvIListData* m_pListData = nullptr;
    OrvIListConfig* m_pListConfig = nullptr;

    TavMarks* m_pMarks = nullptr;
    ClSfcEventSink* m_pMarkSink = nullptr;  // owned
    HIMAGELIST m_hOverlayImages = nullptr;   // owned
    OrvISaveFolderWriter* m_pSaver = nullptr;
    OrvISaveFolderOptions* m_pSaverOptions = nullptr;
    ClOrvGuiBookMark* m_pDlgBinder = nullptr;     // the base's, not owned
    ClOrvGuiBookMark* m_pDlgFavorites = nullptr;  // the storage master's, not owned

    ClFrameWnd* m_pFrame = nullptr;  // the frame object of the navigator's window
};
