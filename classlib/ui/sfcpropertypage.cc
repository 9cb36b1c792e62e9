#include "classlib/ui/sfcpropertypage.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "classlib/ui/sfcpagedirty.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uikeys.h"
#include "platform/ui/uiwndmap.h"

namespace {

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
    : ClSfcDialog(dialogId), m_nCaptionId(captionId)
{
}

ClOlePropertyPage::~ClOlePropertyPage() = default;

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
    bIsCentered = FALSE;
    Default();
}

HRESULT ClOlePropertyPage::FrameworkApply()
{
    if (m_hWnd != nullptr && !UpdateData(TRUE))
        return E_FAIL;
    SetModifiedFlag(FALSE);
    m_changed.clear();
    return S_OK;
}

HRESULT ClOlePropertyPage::XPropertyPage::Activate(HWND parent, const RECT* rect)
{
    METHOD_PROLOGUE(ClOlePropertyPage, PropertyPage)
    if (pThis->m_hWnd == nullptr && !pThis->CDialog::Create(0, CWnd::FromHandle(parent)))
        return E_FAIL;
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

HRESULT ClOlePropertyPage::XPropertyPage::IsPageDirty()
{
    METHOD_PROLOGUE(ClOlePropertyPage, PropertyPage)
    return pThis->IsModified() ? S_OK : S_FALSE;
}

HRESULT ClOlePropertyPage::XPropertyPage::Apply()
{
    METHOD_PROLOGUE(ClOlePropertyPage, PropertyPage)
    const HRESULT result = pThis->FrameworkApply();
    if (FAILED(result))
        return result;
    const long answer = pThis->OnApply();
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
    return pThis->PreTranslateMessage(msg) ? S_OK : S_FALSE;
}
