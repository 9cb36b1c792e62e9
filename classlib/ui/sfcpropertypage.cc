/*
 * Lets a frame host a resource dialog as a property page through a COM interface. The nested
 * XPropertyPage methods reach the owning page as pThis and work on its window, data and objects.
 * Control notifications arrive in OnCommand, which sets the modified mark that IsPageDirty
 * reports; Apply moves the controls' data back, clears the mark and hands over to OnApply.
 * GetPageInfo and SetObjects do not need the window that Activate makes.
 */
#include "classlib/ui/sfcpropertypage.h"

#include <cstring>
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "platform/win/moduleres.h"
#include "classlib/services/sfcwin.h"
#include "classlib/ui/sfcpagedirty.h"
#include "platform/com/combase.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uikeys.h"
#include "platform/ui/uiresource.h"
#include "platform/ui/uiwndmap.h"

namespace {

// Tells the kind from the wx class. Check boxes and radio buttons do not derive from wxButton, so
// each has its own test; a null window fails every cast and ends as kOther.
SfcCtrlKind KindOf(LPARAM control)
{
    wxWindow* window = UiFindWindow(reinterpret_cast<HWND>(control));
    if (dynamic_cast<wxComboBox*>(window) != nullptr)
        return SfcCtrlKind::kComboBox;
    if (dynamic_cast<wxTextCtrl*>(window) != nullptr)
        return SfcCtrlKind::kEdit;
    if (dynamic_cast<wxButton*>(window) != nullptr || dynamic_cast<wxCheckBox*>(window) != nullptr ||
        dynamic_cast<wxRadioButton*>(window) != nullptr)
        return SfcCtrlKind::kButton;
    return SfcCtrlKind::kOther;
}

// The keys with which the frame switches pages.
bool IsFrameKey(const MSG* msg)
{
    // GetKeyState sets the top bit while the key is down, which makes its result negative.
    return msg->message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0 &&
           (msg->wParam == VK_TAB || msg->wParam == VK_PRIOR || msg->wParam == VK_NEXT);
}

}  // namespace

BOOL ClOlePropertyPage::bIsCentered = FALSE;

IMPLEMENT_DYNAMIC(ClOlePropertyPage, ClSfcDialog)

BEGIN_MESSAGE_MAP(ClOlePropertyPage, ClSfcDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_INTERFACE_MAP(ClOlePropertyPage, ClSfcDialog)
INTERFACE_PART(ClOlePropertyPage, IID_ISfcPropertyPage, PropertyPage)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClOlePropertyPage, PropertyPage)

ClOlePropertyPage::ClOlePropertyPage(UINT dialogId, UINT captionId)
    : ClSfcDialog(dialogId), m_nDialogId(dialogId), m_nCaptionId(captionId), m_hResources(SfcGetResourceHandle())
{
}

ClOlePropertyPage::~ClOlePropertyPage()
{
    ReleaseObjects();
}

void ClOlePropertyPage::ReleaseObjects()
{
    // Gives back the one reference held for each entry; emptying the list keeps a later call from
    // releasing it twice.
    for (IUnknown* object : m_objects)
        object->Release();
    m_objects.clear();
}

BOOL ClOlePropertyPage::OnInitDialog()
{
    // Tab moves into nested dialogs.
    if (wxWindow* window = GetWxWindow())
        window->SetWindowStyleFlag(window->GetWindowStyleFlag() | wxTAB_TRAVERSAL);
    ClSfcDialog::OnInitDialog();
    UpdateData(FALSE);
    return TRUE;
}

void ClOlePropertyPage::SetControlStatus(int id, BOOL changed)
{
    if (changed)
        m_changed.insert(id);
    else
        m_changed.erase(id);
}

BOOL ClOlePropertyPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The high word is the notification code and the low word the control id: 0x030003E9 is
    // EN_CHANGE (0x0300) from control 1001. A zero lParam means no control sent the command, as
    // with menus.
    const UINT code = HIWORD(static_cast<uint32_t>(wParam));
    if (lParam != 0 && SfcIsDirtyingCommand(KindOf(lParam), code)) {
        SetModifiedFlag(TRUE);
        SetControlStatus(LOWORD(static_cast<uint32_t>(wParam)), TRUE);
    }
    return ClSfcDialog::OnCommand(wParam, lParam);
}

BOOL ClOlePropertyPage::PreTranslateMessage(MSG* msg)
{
    if (IsFrameKey(msg))
        return FALSE;
    return ClSfcDialog::PreTranslateMessage(msg);
}

void ClOlePropertyPage::OnDestroy()
{
    // The flag is static, so destroying one page clears it for all pages.
    bIsCentered = FALSE;
    Default();
}

HRESULT ClOlePropertyPage::FrameworkApply()
{
    // Without a window there is nothing to read back, and the page's data stays as it is. If
    // UpdateData fails, the return comes before the marks are cleared, so a modified page stays
    // modified.
    if (m_hWnd != nullptr && !UpdateData(TRUE))
        return E_FAIL;
    SetModifiedFlag(FALSE);
    m_changed.clear();
    return S_OK;
}

HRESULT ClOlePropertyPage::XPropertyPage::Activate(HWND parent, const RECT* rect)
{
    // The page's own resources are made current for this call, so that the dialog is built from
    // them.
    METHOD_PROLOGUE(ClOlePropertyPage, PropertyPage)
    SFC_MANAGE_RESOURCE resources(pThis->m_hResources);
    // The window is made only when there is none; a repeated Activate just moves it if given a
    // rectangle.
    if (pThis->m_hWnd == nullptr) {
        CWnd* holder = parent != nullptr ? CWnd::FromHandle(parent) : nullptr;
        if (!(holder != nullptr ? pThis->CreateChild(holder) : pThis->CDialog::Create(0, nullptr)))
            return E_FAIL;
    }
    if (rect != nullptr)
        pThis->MoveWindow(*rect);
    return S_OK;
}

HRESULT ClOlePropertyPage::XPropertyPage::Deactivate()
{
    METHOD_PROLOGUE(ClOlePropertyPage, PropertyPage)
    pThis->DestroyWindow();
    return S_OK;
}

// S_FALSE counts as success for SUCCEEDED, so callers must compare with S_OK.
HRESULT ClOlePropertyPage::XPropertyPage::IsPageDirty()
{
    METHOD_PROLOGUE(ClOlePropertyPage, PropertyPage)
    return pThis->IsModified() ? S_OK : S_FALSE;
}

HRESULT ClOlePropertyPage::XPropertyPage::Apply()
{
    METHOD_PROLOGUE(ClOlePropertyPage, PropertyPage)
    const HRESULT result = pThis->FrameworkApply();
    // OnApply runs only after the controls' data has been moved back.
    if (FAILED(result))
        return result;
    const long answer = pThis->OnApply();
    // Tested against 0 rather than with FAILED, so a positive answer such as S_FALSE (1) also
    // leaves the page modified.
    if (answer != 0) {
        pThis->SetModifiedFlag(TRUE);
        return static_cast<HRESULT>(answer);
    }
    return result;
}

HRESULT ClOlePropertyPage::XPropertyPage::Help(LPCSTR)
{
    return E_NOTIMPL;
}

HRESULT ClOlePropertyPage::XPropertyPage::TranslateAccelerator(MSG* msg)
{
    METHOD_PROLOGUE(ClOlePropertyPage, PropertyPage)
    if (msg == nullptr)
        return E_POINTER;
    // The frame's page-switching keys come back FALSE from PreTranslateMessage and so answer
    // S_FALSE here.
    return pThis->PreTranslateMessage(msg) ? S_OK : S_FALSE;
}

HRESULT ClOlePropertyPage::XPropertyPage::GetPageInfo(LPSTR* title, SIZE* size)
{
    METHOD_PROLOGUE(ClOlePropertyPage, PropertyPage)
    if (title == nullptr || size == nullptr)
        return E_POINTER;
    *title = nullptr;
    *size = SIZE{0, 0};
    // The size is read from the dialog template, so the frame can ask before the page has a
    // window.
    ClUiResourceModule module;
    UiDlgTemplate dialog;
    if (!module.Attach(pThis->m_hResources) || !UiLoadDialog(module, std::to_string(pThis->m_nDialogId), &dialog))
        return E_FAIL;
    char caption[256] = "";
    // The length leaves out the terminating zero, hence the extra byte: a four-letter title takes
    // 5 bytes, an empty one 1.
    const int length = LoadModuleString(pThis->m_hResources, pThis->m_nCaptionId, caption, sizeof caption);
    *title = static_cast<LPSTR>(CoTaskMemAlloc(static_cast<size_t>(length) + 1));
    if (*title == nullptr)
        return E_OUTOFMEMORY;
    std::memcpy(*title, caption, static_cast<size_t>(length) + 1);
    *size = SIZE{dialog.m_cx, dialog.m_cy};
    return S_OK;
}

HRESULT ClOlePropertyPage::XPropertyPage::SetObjects(ULONG count, IUnknown** objects)
{
    METHOD_PROLOGUE(ClOlePropertyPage, PropertyPage)
    if (count != 0 && objects == nullptr)
        return E_POINTER;
    // Taken before the old ones go: the new list may repeat them.
    for (ULONG i = 0; i < count; ++i) {
        if (objects[i] != nullptr)
            objects[i]->AddRef();
    }
    pThis->ReleaseObjects();
    // The references added above pass to the list, with null entries skipped in both loops: {A,
    // null, B} is kept as {A, B}. A count of 0 just drops the old objects.
    for (ULONG i = 0; i < count; ++i) {
        if (objects[i] != nullptr)
            pThis->m_objects.push_back(objects[i]);
    }
    return S_OK;
}
