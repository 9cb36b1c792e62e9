// ClOrvUnoShiftTree's interfaces (thin glue over its operations), and the
// CD variant's drive events.
#include "classlib/services/sfcdevices.h"
#include "common/model/nfdatabase.h"
#include "common/model/storagemaster.h"
#include "guiobjects/orvunoshifttree.h"
#include "platform/framework/olelock.h"

// The first three interfaces are parts of this object. The aggregate entry lets the object in
// m_pObjID answer for its own interfaces under the same COM identity.
BEGIN_INTERFACE_MAP(ClOrvUnoShiftTree, ClOrvShiftTree)
    INTERFACE_PART(ClOrvUnoShiftTree, IID_ISrvGetInterface, GetIface)
    INTERFACE_PART(ClOrvUnoShiftTree, IID_OrvIViewState, ViewState)
    INTERFACE_PART(ClOrvUnoShiftTree, IID_OrvINavigatorMode, NavigatorMode)
    INTERFACE_AGGREGATE(ClOrvUnoShiftTree, m_pObjID)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClOrvUnoShiftTree, GetIface)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvUnoShiftTree, ViewState)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvUnoShiftTree, NavigatorMode)

// --- ISrvGetInterface ---------------------------------------------------------

HRESULT ClOrvUnoShiftTree::XGetIface::GetInterface(REFIID iid, void** out, LPBYTE, int, const CRuntimeClass*)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Recovers the tree from the nested part, as pThis; the part itself has no access to the
    // tree's fields before this.
    METHOD_PROLOGUE(ClOrvUnoShiftTree, GetIface)
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // Just two interfaces are served. Any other id gives E_NOTIMPL, while a known one whose object
    // is not there yet gives E_FAIL, and *out is null in both cases.
    IUnknown* given = nullptr;
    if (IsEqualIID(iid, IID_TavFolderView))
        given = pThis->m_pFolderView;
    else if (IsEqualIID(iid, IID_OrvIListData))
        given = pThis->m_pListData;
    else
        return E_NOTIMPL;
    if (!given)
        return E_FAIL;
    // The reference added by this query belongs to the caller.
    const HRESULT hr = given->QueryInterface(iid, out);
    // Handing out an interface is also the moment when the tree takes its dialogs and passes the
    // folder view to the saver options, so this call has a side effect beyond the query.
    if (SUCCEEDED(hr))
        pThis->TakeDialogs();
    return hr;
}

// --- OrvIViewState -------------------------------------------------------------

HRESULT ClOrvUnoShiftTree::XViewState::SaveState(CString* text, HWND)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvUnoShiftTree, ViewState)
    return pThis->SaveState(text);
}

HRESULT ClOrvUnoShiftTree::XViewState::RestoreState(LPCSTR text, HWND)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvUnoShiftTree, ViewState)
    return pThis->RestoreState(text);
}

HRESULT ClOrvUnoShiftTree::XViewState::IsShowing(ULONG_PTR, HWND)
{
    return E_NOTIMPL;
}

// --- OrvINavigatorMode ---------------------------------------------------------

HRESULT ClOrvUnoShiftTree::XNavigatorMode::SetValue(HWND, DWORD)
{
    return E_NOTIMPL;
}

DWORD ClOrvUnoShiftTree::XNavigatorMode::GetValue(HWND)
{
    return 0;
}

HRESULT ClOrvUnoShiftTree::XNavigatorMode::SelectFolder(HWND, DWORD)
{
    return E_NOTIMPL;
}

DWORD ClOrvUnoShiftTree::XNavigatorMode::SetMode(DWORD mask, DWORD bits)
{
    // SetMode is the one method of this part that reaches the tree; the other three return fixed
    // values.
    METHOD_PROLOGUE(ClOrvUnoShiftTree, NavigatorMode)
    return pThis->SetNavigatorMode(mask, bits);
}

// --- ClOrvUnoShiftTreeCD -------------------------------------------------------

IMPLEMENT_DYNCREATE(ClOrvUnoShiftTreeCD, ClOrvUnoShiftTree)

BEGIN_EVENTSINK_MAP(ClOrvUnoShiftTreeCD, ClOrvUnoShiftTree)
    ON_EVENT(ClOrvUnoShiftTreeCD, 0xFFFFFFFF, SFC_DISPID_DRIVECHANGED, OnDriveEvent)
END_EVENTSINK_MAP()

ClOrvUnoShiftTreeCD::ClOrvUnoShiftTreeCD() = default;

ClOrvUnoShiftTreeCD::~ClOrvUnoShiftTreeCD() = default;

HRESULT ClOrvUnoShiftTreeCD::InitInstance(LPBYTE data, int length)
{
    // Connected before the base class initialises and whatever that returns, so a drive event can
    // arrive while the tree has no data yet.
    m_deviceSink.Connect(this);
    return ClOrvUnoShiftTree::InitInstance(data, length);
}

BOOL ClOrvUnoShiftTreeCD::OnDriveEvent(AFX_EVENT* event)
{
    int drive = 0;
    int type = 0;
    int state = 0;
    // An event whose arguments can't be read is dropped, but is still reported as handled.
    if (OrvDriveEventArgs(event, &drive, &type, &state))
        OnDeviceEvent(drive, type, state);
    return TRUE;
}

void ClOrvUnoShiftTreeCD::OnDeviceEvent(int, int type, int)
{
    // Any change of a CD-ROM drive reloads the tree, whichever drive it is and whatever its new
    // state; other drive types are ignored.
    if (type == kOrvCdRomDrive)
        Reload(nullptr, 0);
}

LRESULT ClOrvUnoShiftTreeCD::OpenCurrent()
{
    // A document is marked viewed before it opens.
    const int item = GetCurrentRow() ? ItemOfRow(GetCurrentIndex()) : -1;
    if (item >= 0 && m_pListData && m_pMarks && !m_pListData->ItemIsFolder(item)) {
        // The cast holds only for documents, hence the folder test above: a folder's value is a
        // handle, not a pointer. The object comes with a reference, released once the mark is set.
        auto* object = reinterpret_cast<TavCurObj*>(m_pListData->GetItemObject(item));
        if (object) {
            m_pMarks->SetMark(object, 1, 1);
            object->Release();
        }
    }
    // Opening goes on in every case, also for folders and when no mark could be set.
    return ClOrvUnoShiftTree::OpenCurrent();
}
