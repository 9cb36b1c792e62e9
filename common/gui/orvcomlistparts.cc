// The interface parts of ClOrvComList: each slot switches to the library's
// module state and calls the list's member of the same meaning.
#include "common/gui/orvcomlist.h"
#include "platform/framework/olelock.h"

// Gives outside callers the list's functions through COM interfaces, each a part embedded in the
// list and entered in the map below. A call into one of the nested part classes switches the
// module state, finds the list that holds the part and passes the call on, while OrvIComList calls
// arrive at the ComList members through a part class of their own. The Gui and ComList members
// mostly forward to the window itself or to m_core, adding only the conversions and result codes
// the interfaces need.
BEGIN_INTERFACE_MAP(ClOrvComList, ClSfcComList)
    INTERFACE_PART(ClOrvComList, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClOrvComList, IID_ISrvGuiObj, GuiObj)
    INTERFACE_PART(ClOrvComList, IID_OrvIComList, ComList)
    INTERFACE_PART(ClOrvComList, IID_TavListEvents, ListEvents)
    INTERFACE_PART(ClOrvComList, IID_ISfcLocalSearch, LocalSearch)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClOrvComList, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvComList, ListEvents)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvComList, LocalSearch)

HRESULT ClOrvComList::XInitInstance::Init(LPBYTE data, int length)
{
    // The switch is a guard object that puts the caller's module state back when the method
    // returns. It stands first so that everything after it runs in the library's state.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // pThis is worked out from the part's own address, so this holds only for a part that is
    // embedded in a list.
    METHOD_PROLOGUE(ClOrvComList, InitInstance)
    return pThis->Init(data, length);
}

// --- ISrvGuiObj ---------------------------------------------------------------

HWND ClOrvComList::GuiCreate(CREATESTRUCT* cs)
{
    return CreateViews(cs);
}

// m_core hears of the end while the window still exists, and the answer is TRUE whatever
// DestroyWindow returns.
BOOL ClOrvComList::GuiDestroy(CWnd*)
{
    m_core.GuiDestroyed();
    DestroyWindow();
    return TRUE;
}

void ClOrvComList::GuiSetFocus(HWND)
{
    CWnd::SetFocus();
}

void ClOrvComList::GuiActivate()
{
    m_core.OnActivate();
}

void ClOrvComList::GuiDeactivate()
{
    m_core.OnDeactivate();
}

BOOL ClOrvComList::GuiIdle(LONG count)
{
    return OnIdle(count);
}

LONG ClOrvComList::GuiInitialUpdate(BYTE* data, LONG length)
{
    return InitialUpdate(data, length);
}

LONG ClOrvComList::GuiUpdate(SFC_GUIUPDATE* update, UINT size)
{
    return Update(reinterpret_cast<BYTE*>(update), static_cast<int>(size));
}

BOOL ClOrvComList::GuiCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info, HWND)
{
    return OnCmdMsg(id, code, extra, info);
}

BOOL ClOrvComList::GuiPreTranslate(MSG* msg, HWND)
{
    return PreTranslateMessage(msg);
}

// --- OrvIComList --------------------------------------------------------------

HRESULT ClOrvComList::ComListEditLabel(int item)
{
    return m_core.EditLabel(item);
}

HRESULT ClOrvComList::ComListSetSortIndex(LONG_PTR handle, BOOL ascending)
{
    // A refused sort becomes E_FAIL without a repaint; only an accepted one invalidates the
    // window.
    if (!SetSortIndex(handle, ascending))
        return E_FAIL;
    Invalidate();
    return S_OK;
}

BOOL ClOrvComList::ComListHasSelection()
{
    return m_core.HasSelection();
}

HRESULT ClOrvComList::ComListGetDataObject(IUnknown** out)
{
    return m_core.GetDataObject(out);
}

HRESULT ClOrvComList::ComListGetCopyPaste(OrvCopyPaste** out)
{
    return m_core.GetCopyPaste(out);
}

int ClOrvComList::ComListGetFocusedItem()
{
    return GetCurItem();
}

DWORD ClOrvComList::ComListSetMode(DWORD mask, DWORD bits)
{
    return m_core.SetMode(mask, bits);
}

int ClOrvComList::ComListGetSelectedItems(int** out)
{
    return m_core.GetSelectedItems(out);
}

// --- TavListEvents ------------------------------------------------------------

HRESULT ClOrvComList::XListEvents::ListChanged()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComList, ListEvents)
    pThis->m_core.ListChanged();
    return S_OK;
}

HRESULT ClOrvComList::XListEvents::DataObjectReleased(IDataObject*)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComList, ListEvents)
    pThis->m_core.DataObjectReleased();
    return S_OK;
}

// --- ISfcLocalSearch ----------------------------------------------------------

HRESULT ClOrvComList::XLocalSearch::Search(const char* text, DWORD flags)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComList, LocalSearch)
    return pThis->Search(text, flags);
}

HRESULT ClOrvComList::XLocalSearch::Mark()
{
    // Nothing of the list is touched here, so neither the module state nor pThis is needed.
    return E_NOTIMPL;
}

HRESULT ClOrvComList::XLocalSearch::GetFoundRect(RECT* rect)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvComList, LocalSearch)
    return pThis->m_core.GetFoundRect(rect);
}
