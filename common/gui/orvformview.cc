/*
 * Hosts a form made from a dialog template and ties it to ini data and an object handed over in
 * Init. Init comes first: it takes the references, remembers the current ini section, loads the
 * template and finds the document base's section. CreateViews then makes the window, and
 * InitialUpdate puts the focus on the first usable control. The edit-value methods work in the
 * base's section, FireEventUpdated in the remembered one.
 */
#include "common/gui/orvformview.h"

#include <wx/window.h>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcwin.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidlgctrl.h"
#include "platform/ui/uimetrics.h"
#include "platform/ui/uiresource.h"

IMPLEMENT_DYNCREATE(ClOrvFormView, ClSfcFormView)

BEGIN_MESSAGE_MAP(ClOrvFormView, ClSfcFormView)
ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
END_MESSAGE_MAP()

BEGIN_INTERFACE_MAP(ClOrvFormView, ClSfcFormView)
    INTERFACE_PART(ClOrvFormView, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClOrvFormView, IID_ISrvGuiObj, GuiObj)
    INTERFACE_PART(ClOrvFormView, IID_OrvIFormView, FormView)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClOrvFormView, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvFormView, FormView)

namespace {

constexpr LRESULT kDlgcDefPushButton = 0x0010;

}  // namespace

// The form dynamic creation needs, as it can pass no arguments. The template name stays empty, so
// LoadFormTemplate finds nothing.
ClOrvFormView::ClOrvFormView() : ClSfcFormView(static_cast<LPCSTR>(nullptr))
{
}

ClOrvFormView::ClOrvFormView(LPCSTR templateName)
    : ClSfcFormView(templateName), m_strTemplate(templateName ? templateName : "")
{
}

// The id is kept as decimal text, 105 as "105", so that LoadFormTemplate handles names and ids
// alike.
ClOrvFormView::ClOrvFormView(UINT templateId) : ClSfcFormView(templateId), m_strTemplate(std::to_string(templateId))
{
}

ClOrvFormView::~ClOrvFormView()
{
    delete m_pBaseSection;
    if (m_pIni)
        m_pIni->Release();
    if (m_pObject)
        m_pObject->Release();
}

// The data must point to a SOrvFormViewInit; its length is not checked. It may be called again, as
// each reference held before is released when replaced.
HRESULT ClOrvFormView::Init(LPBYTE data, int)
{
    const auto* pair = reinterpret_cast<const SOrvFormViewInit*>(data);
    if (!pair || !pair->m_pIni)
        return E_FAIL;
    // Added before the old reference is released: if the same object is passed again, releasing
    // first could destroy it.
    pair->m_pIni->AddRef();
    if (m_pIni)
        m_pIni->Release();
    m_pIni = pair->m_pIni;
    if (m_section.m_pOwner)
        m_pIni->CloseSection(&m_section);
    m_pIni->GetCurrentSection(&m_section);
    if (!pair->m_pObject) {
        // Both references taken here go back: the section's and the ini data's.
        if (m_section.m_pOwner)
            m_pIni->CloseSection(&m_section);
        m_pIni->Release();
        m_pIni = nullptr;
        return E_FAIL;
    }
    pair->m_pObject->AddRef();
    if (m_pObject)
        m_pObject->Release();
    m_pObject = pair->m_pObject;
    // A missing template does not fail Init; the outcome is only recorded in m_bTemplate.
    m_bTemplate = LoadFormTemplate();

    delete m_pBaseSection;
    // Reset so that a repeated Init that finds no base leaves null here and not a deleted section.
    m_pBaseSection = nullptr;
    // Without a storage master or a base, Init still succeeds, but the edit-value methods then
    // have no section and refuse to work.
    if (ClNfStorageMaster* master = ClOrvParam::GetSMaster()) {
        if (ClNfDataBase* base = master->GetDbFromIni(m_pIni)) {
            m_pBaseSection = new ClSrvIniSection;
            base->GetIniSection(m_pBaseSection);
        }
    }
    return S_OK;
}

bool ClOrvFormView::LoadFormTemplate()
{
    if (m_strTemplate.empty())
        return false;
    // The current resource module is tried first, then null, which in Windows stands for the
    // program itself. The first template that loads wins.
    for (HINSTANCE module : {SfcGetResourceHandle(), static_cast<HINSTANCE>(nullptr)}) {
        ClUiResourceModule resources;
        if (resources.Attach(module) && UiLoadDialog(resources, m_strTemplate, &m_formTemplate))
            return true;
    }
    return false;
}

long ClOrvFormView::InitialUpdate(BYTE* const data, int len)
{
    ClSfcFormView::InitialUpdate(data, len);
    m_bInitialised = TRUE;
    const int first = FirstTabStop(GetTemplate());
    wxWindow* window = GetWxWindow();
    // Stays null without a window or when FirstTabStop gives -1; the focus is then left where it
    // is.
    if (wxWindow* control = window && first >= 0 ? UiFindControl(window, first) : nullptr)
        control->SetFocus();
    return 0;
}

// Goes by the order of the template. With a static text 10, a hidden edit 11 and a button 12, the
// answer is 12.
int ClOrvFormView::FirstTabStop(const UiDlgTemplate& form)
{
    for (const UiDlgControl& control : form.m_controls) {
        switch (control.m_kind) {
        case UiDlgKind::Static:
        case UiDlgKind::Group:
        case UiDlgKind::Icon:
        case UiDlgKind::Placeholder:
            continue;
        default:
            break;
        }
        if ((control.m_style & (kDlgHidden | kDlgDisabled)) == 0 && control.m_id >= 0)
            return control.m_id;
    }
    return -1;
}

BOOL ClOrvFormView::OnIdle(LONG)
{
    return 0;
}

LONG ClOrvFormView::Update(SFC_GUIUPDATE*, UINT)
{
    return 0;
}

void* ClOrvFormView::CreateViews(CREATESTRUCT* cs)
{
    // Position and size become edges: x 10 with cx 200 gives a right edge of 210.
    const RECT rect{cs->x, cs->y, cs->x + cs->cx, cs->y + cs->cy};
    // For a child window hMenu carries the control id, hence the cast to UINT.
    if (!Create(static_cast<DWORD>(cs->style), rect, CWnd::FromHandle(cs->hwndParent), static_cast<UINT>(cs->hMenu)))
        return nullptr;
    // A tooltip that cannot be made does not fail the view. Its width limit is half the screen:
    // 960 on a screen 1920 wide.
    if (m_toolTip.Create(this))
        m_toolTip.SetMaxTipWidth(GetSystemMetrics(SM_CXFULLSCREEN) / 2);
    return m_hWnd;
}

int ClOrvFormView::OnOK()
{
    return 1;
}

int ClOrvFormView::GetModify()
{
    return 0;
}

int ClOrvFormView::OnCancel()
{
    return IDCANCEL;
}

// Null means that there is no section or the read failed; the default is not substituted in those
// cases, so callers must check even when they pass one. The text is not copied here.
LPCSTR ClOrvFormView::GetLastEditValue(LPCSTR key, LPCSTR defaultValue)
{
    if (!m_pIni || !m_pBaseSection || FAILED(m_pIni->SetSection(m_pBaseSection)))
        return nullptr;
    LPCSTR value = nullptr;
    if (FAILED(m_pIni->GetKeyValue(key, &value, defaultValue)))
        return nullptr;
    return value;
}

HRESULT ClOrvFormView::SetLastEditValue(LPCSTR key, LPCSTR value)
{
    // An empty value is refused, so clearing a field keeps the value stored before.
    if (!value || !value[0] || !m_pIni || !m_pBaseSection || FAILED(m_pIni->SetSection(m_pBaseSection)))
        return E_FAIL;
    return m_pIni->SetKeyValue(key, value, TRUE, TRUE);
}

void ClOrvFormView::FireEventUpdated()
{
    if (!m_pIni)
        return;
    // Created before the section changes, so that it sees the section that was current until then.
    IniSectionGuard keep(m_pIni);
    if (SUCCEEDED(m_pIni->SetSection(&m_section)))
        m_pIni->SetKeyValue("Updated", "1", FALSE, FALSE);
}

LRESULT ClOrvFormView::OnGetDlgCode(WPARAM, LPARAM)
{
    return kDlgcDefPushButton;
}

HRESULT ClOrvFormView::XInitInstance::Init(LPBYTE data, int length)
{
    // Unlike the tree's parts, the parts of this view switch no module state and only recover
    // pThis.
    METHOD_PROLOGUE(ClOrvFormView, InitInstance)
    return pThis->Init(data, length);
}

int ClOrvFormView::XFormView::OnOK()
{
    METHOD_PROLOGUE(ClOrvFormView, FormView)
    return pThis->OnOK();
}

int ClOrvFormView::XFormView::OnCancel()
{
    METHOD_PROLOGUE(ClOrvFormView, FormView)
    return pThis->OnCancel();
}

int ClOrvFormView::XFormView::GetModify()
{
    METHOD_PROLOGUE(ClOrvFormView, FormView)
    return pThis->GetModify();
}

// Forwards to GetFormTemplate, not to the GetTemplate that InitialUpdate uses.
const UiDlgTemplate* ClOrvFormView::XFormView::GetTemplate()
{
    METHOD_PROLOGUE(ClOrvFormView, FormView)
    return pThis->GetFormTemplate();
}
