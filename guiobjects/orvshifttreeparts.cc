// The interface parts of ClOrvShiftTree: each slot switches to the
// library's module state and calls the object's member of that meaning.
#include "guiobjects/orvshifttree.h"
#include "platform/framework/olelock.h"

BEGIN_INTERFACE_MAP(ClOrvShiftTree, CNBShiftTree)
INTERFACE_PART(ClOrvShiftTree, IID_ISrvInitInstance, InitInstance)
INTERFACE_PART(ClOrvShiftTree, IID_ISrvGuiObj, GuiObj)
INTERFACE_PART(ClOrvShiftTree, IID_OrvIComList, ComList)
INTERFACE_PART(ClOrvShiftTree, IID_TavListEvents, ListEvents)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClOrvShiftTree, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvShiftTree, ComList)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvShiftTree, ListEvents)

HRESULT ClOrvShiftTree::XInitInstance::Init(LPBYTE data, int length)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvShiftTree, InitInstance)
    return pThis->InitInstance(data, length);
}

// --- ISrvGuiObj ---------------------------------------------------------------

HWND ClOrvShiftTree::GuiCreate(CREATESTRUCT* cs)
{
    return CreateGui(cs);
}

BOOL ClOrvShiftTree::GuiDestroy(CWnd*)
{
    Unadvise();
    OnDestroyGui();
    DestroyWindow();
    return TRUE;
}

void ClOrvShiftTree::GuiSetFocus(HWND)
{
    CWnd::SetFocus();
}

void ClOrvShiftTree::GuiActivate()
{
    if (m_hWnd)
        CWnd::SetFocus();
}

void ClOrvShiftTree::GuiDeactivate()
{
}

BOOL ClOrvShiftTree::GuiIdle(LONG)
{
    return TRUE;
}

LONG ClOrvShiftTree::GuiInitialUpdate(BYTE* data, LONG length)
{
    return InitialUpdate(data, static_cast<int>(length));
}

LONG ClOrvShiftTree::GuiUpdate(SFC_GUIUPDATE* update, UINT size)
{
    return Reload(update, size);
}

BOOL ClOrvShiftTree::GuiCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info, HWND)
{
    return OnCmdMsg(id, code, extra, info);
}

BOOL ClOrvShiftTree::GuiPreTranslate(MSG* msg, HWND)
{
    return PreTranslateMessage(msg);
}

// --- OrvIComList --------------------------------------------------------------

HRESULT ClOrvShiftTree::XComList::Navigate(ClOrvListParam* param)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvShiftTree, ComList)
    return pThis->Navigate(param);
}

HRESULT ClOrvShiftTree::XComList::GetCurParam(ClOrvListParam* param)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvShiftTree, ComList)
    return pThis->GetCurParam(param);
}

HRESULT ClOrvShiftTree::XComList::EditLabel(int)
{
    return E_NOTIMPL;
}

HRESULT ClOrvShiftTree::XComList::SetSortIndex(LONG_PTR, BOOL)
{
    return E_NOTIMPL;
}

BOOL ClOrvShiftTree::XComList::HasSelection()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvShiftTree, ComList)
    return pThis->GetRowCount() > 0 ? TRUE : FALSE;
}

HRESULT ClOrvShiftTree::XComList::GetDataObject(IUnknown** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvShiftTree, ComList)
    return pThis->GetDataObject(out);
}

HRESULT ClOrvShiftTree::XComList::GetCopyPaste(OrvCopyPaste** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvShiftTree, ComList)
    return pThis->GetCopyPaste(out);
}

int ClOrvShiftTree::XComList::GetFocusedItem()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvShiftTree, ComList)
    return pThis->GetCurrentIndex();
}

DWORD ClOrvShiftTree::XComList::SetMode(DWORD mask, DWORD bits)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvShiftTree, ComList)
    return pThis->SetMode(mask, bits);
}

int ClOrvShiftTree::XComList::GetSelectedItems(int** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvShiftTree, ComList)
    return pThis->GetSelectedItems(out);
}

// --- TavListEvents ------------------------------------------------------------

HRESULT ClOrvShiftTree::XListEvents::ListChanged()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvShiftTree, ListEvents)
    pThis->OnListChanged();
    return S_OK;
}

HRESULT ClOrvShiftTree::XListEvents::DataObjectReleased(IDataObject*)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvShiftTree, ListEvents)
    pThis->OnDataObjectReleased();
    return S_OK;
}
