// The text input form: its COM object and its window.
#include "shell/findforms/textform.h"

#include <wx/stattext.h>

#include "common/model/nfdatabaseattrib.h"
#include "common/model/tsinquiryitem.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uikeys.h"
#include "shell/find/findpanedoc.h"
#include "shell/find/orvformnotify.h"

namespace {

constexpr char kLineLabel[] = "Слова:";
constexpr char kDistanceLabel[] = "Расстояние между словами:";
constexpr int kMargin = 8;
constexpr int kLabelHeight = 18;
constexpr int kLineHeight = 26;
constexpr int kDistanceWidth = 90;

class ClLabelWindow : public wxStaticText, public ClUiControlId {
};

}  // namespace

BOOL ClOrvFormLabel::Make(LPCSTR text, const RECT& rect, CWnd* parent, UINT id)
{
    // The text is stored before the window is created, because NewChildWindow reads it while
    // making the label.
    m_strText = text;
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, id);
}

wxWindow* ClOrvFormLabel::NewChildWindow(wxWindow* parent, int toolkitId, const wxPoint& at, const wxSize& size,
                                         long)
{
    auto* label = new ClLabelWindow();
    // Hiding before Create makes the toolkit create the label unseen instead of showing it for a
    // moment.
    label->Hide();
    label->Create(parent, toolkitId, UiText(m_strText), at, size);
    return label;
}

HWND ClOrvTextFormWnd::Make(const CREATESTRUCT& cs)
{
    // A width or height of 0 or less falls back to 300 or 120. At that size the inner width is 300
    // - 16 = 284, the rows start at 8, 26, 60 and 78, and the last one ends at 104.
    const int width = cs.cx > 0 ? cs.cx : 300;
    const RECT whole{cs.x, cs.y, cs.x + width, cs.y + (cs.cy > 0 ? cs.cy : 120)};
    // The style lacks WS_VISIBLE, so the form stays hidden until it is shown from outside.
    if (!Create(nullptr, "text form", WS_CHILD, whole, CWnd::FromHandle(cs.hwndParent), 0))
        return nullptr;
    const int inner = width - 2 * kMargin;
    int y = kMargin;
    m_wndLineLabel.Make(kLineLabel, RECT{kMargin, y, kMargin + inner, y + kLabelHeight}, this, IDC_LINE_LABEL);
    y += kLabelHeight;
    m_wndLine.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER,
                     RECT{kMargin, y, kMargin + inner, y + kLineHeight}, this, IDC_LINE);
    y += kLineHeight + kMargin;
    m_wndDistanceLabel.Make(kDistanceLabel, RECT{kMargin, y, kMargin + inner, y + kLabelHeight}, this,
                            IDC_DISTANCE_LABEL);
    y += kLabelHeight;
    m_wndDistance.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                         RECT{kMargin, y, kMargin + kDistanceWidth, y + kLineHeight}, this, IDC_DISTANCE);
    for (uint32_t distance : kOrvTextDistances)
        m_wndDistance.AddString(std::to_string(distance).c_str());
    // ShowCondition does nothing without a window, so a condition bound before this point appears
    // only now. This lets SetItem come before or after CreateGui.
    ShowCondition();
    return m_hWnd;
}

void ClOrvTextFormWnd::ShowCondition()
{
    if (m_hWnd == nullptr)
        return;
    // Setting the text can raise EN_CHANGE, which WindowProc turns into TakeInput. Without this
    // flag the model would get the new line with the distance still shown from before.
    m_bShowing = true;
    const SOrvTextCondition& condition = m_pModel->Condition();
    m_wndLine.SetWindowText(condition.m_strInclude);
    // A distance that is not in the list leaves the first entry chosen.
    int chosen = 0;
    for (size_t i = 0; i < std::size(kOrvTextDistances); ++i) {
        if (kOrvTextDistances[i] == condition.m_nDistance)
            chosen = static_cast<int>(i);
    }
    m_wndDistance.SetCurSel(chosen);
    m_bShowing = false;
}

void ClOrvTextFormWnd::TakeInput()
{
    if (m_bShowing)
        return;
    const CString line = m_wndLine.GetWindowText();
    const int chosen = m_wndDistance.GetCurSel();
    // With nothing chosen the index is negative, and the default distance is taken.
    const uint32_t distance = chosen >= 0 && static_cast<size_t>(chosen) < std::size(kOrvTextDistances)
                                  ? kOrvTextDistances[chosen]
                                  : ClOrvTextFormModel::kDefaultDistance;
    m_pModel->SetQuery(line, distance);
}

BOOL ClOrvTextFormWnd::PreTranslateMessage(MSG* msg)
{
    // A negative key state means that the key is down, so Ctrl+Tab is left to others.
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_TAB || GetKeyState(VK_CONTROL) < 0)
        return FALSE;
    const bool backwards = GetKeyState(VK_SHIFT) < 0;
    CWnd* focus = CWnd::GetFocus();
    const HWND at = focus != nullptr ? focus->m_hWnd : nullptr;
    // Tab leaves the form only at its ends: backwards from the line or forwards from the distance
    // box. The parent is then told the direction, 1 for backwards, and its nonzero answer marks
    // the key as handled. Elsewhere Tab moves from the line to the distance box, and from anything
    // else to the line.
    if ((backwards && at == m_wndLine.m_hWnd) || (!backwards && at == m_wndDistance.m_hWnd)) {
        CWnd* parent = GetParent();
        return parent != nullptr &&
               parent->SendMessage(WM_ORV_NEXTPANE, backwards ? 1 : 0, reinterpret_cast<LPARAM>(m_hWnd)) != 0;
    }
    (at == m_wndLine.m_hWnd ? static_cast<CWnd&>(m_wndDistance) : static_cast<CWnd&>(m_wndLine)).SetFocus();
    return TRUE;
}

LRESULT ClOrvTextFormWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ORV_SELECTCONDITION:
        m_wndLine.SetFocus();
        // The range 0 to -1 selects the whole text, so that typing replaces it.
        m_wndLine.SetSel(0, -1);
        return 0;
    case WM_SFC_USERNOTIFY:
        if (wParam != ORV_FIND_CLEAR)
            break;
        // Clearing the model does not update the controls, so ShowCondition has to follow.
        m_pModel->DeleteCondition(0);
        ShowCondition();
        return 1;
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        const UINT code = HIWORD(wParam);
        // A change in either control makes TakeInput read both, so the model gets the line and the
        // distance together.
        if ((id == IDC_LINE && code == EN_CHANGE) || (id == IDC_DISTANCE && code == CBN_SELCHANGE)) {
            TakeInput();
            return 0;
        }
        break;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

ClOrvTextForm::~ClOrvTextForm()
{
    // The window is a member of this object and must be gone before its memory is; DestroyGui may
    // already have seen to that.
    if (m_window.GetSafeHwnd() != nullptr)
        m_window.DestroyWindow();
}

STDMETHODIMP ClOrvTextForm::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    // COM identity requires the same pointer for each request for IUnknown, so it shares the
    // OrvIForm cast. The other interfaces need their own casts, as each base has its own address
    // within the object.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_OrvIForm))
        *object = static_cast<OrvIForm*>(this);
    else if (IsEqualIID(iid, IID_ISrvGuiObj))
        *object = static_cast<ISrvGuiObj*>(this);
    else if (IsEqualIID(iid, IID_ISrvInitInstance))
        *object = static_cast<ISrvInitInstance*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP ClOrvTextForm::SetItem(TInquiryItem* item)
{
    TavSchSource* source = nullptr;
    if (item != nullptr && item->GetAttrib() != nullptr &&
        FAILED(item->GetAttrib()->GetInterface(IID_TavSchSource, reinterpret_cast<void**>(&source), nullptr, nullptr)))
        source = nullptr;
    // An item without an attribute, or whose attribute offers no source, is still bound, with a
    // null source.
    m_model.Bind(item, source);
    ComRelease(source);
    m_window.ShowCondition();
    return S_OK;
}

STDMETHODIMP ClOrvTextForm::SetNotify(IUnknown* notify)
{
    OrvIFormNotify* target = nullptr;
    if (notify != nullptr && FAILED(notify->QueryInterface(IID_OrvIFormNotify, reinterpret_cast<void**>(&target))))
        target = nullptr;
    // A notify object that is null or lacks OrvIFormNotify leaves the model with a null target,
    // and the call still succeeds.
    m_model.SetNotify(target);
    ComRelease(target);
    return S_OK;
}

STDMETHODIMP ClOrvTextForm::DeleteCondition(int which)
{
    const HRESULT hr = m_model.DeleteCondition(which);
    m_window.ShowCondition();
    return hr;
}

STDMETHODIMP ClOrvTextForm::GetMessage(const char** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = m_model.ParseMessage();
    // Having no message is a normal result: S_FALSE with null in *out.
    return *out != nullptr ? S_OK : S_FALSE;
}

STDMETHODIMP_(HWND) ClOrvTextForm::CreateGui(CREATESTRUCT* cs)
{
    if (cs == nullptr)
        return nullptr;
    // A second call returns the existing window and ignores the new position and size.
    if (m_window.GetSafeHwnd() != nullptr)
        return m_window.m_hWnd;
    return m_window.Make(*cs);
}

STDMETHODIMP_(BOOL) ClOrvTextForm::DestroyGui(CWnd*)
{
    // The model is untouched, so a window made later shows its condition again.
    if (m_window.GetSafeHwnd() != nullptr)
        m_window.DestroyWindow();
    return TRUE;
}

STDMETHODIMP_(void) ClOrvTextForm::SetFocus(HWND)
{
    // The focus goes to the query line instead of the form's own window, so the user can type at
    // once.
    if (m_window.GetSafeHwnd() != nullptr)
        m_window.Line().SetFocus();
}
