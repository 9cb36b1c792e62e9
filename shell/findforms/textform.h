// The text input form of a search window, served by OrvFindForms.so
// (class id kClsidOrvTextForm) for a text search attribute whose
// configuration names it under the form's interface id:
//
//   [attribute section]
//   {1A8E1905-FD8A-11D2-9239-008048DA0463} = [form section]
//   [form section]
//   CLSID = {B6F1C2A4-5D3E-4F70-9A8B-1C2D3E4F5A60},<path>\OrvFindForms.dll
//
// ClOrvTextForm answers OrvIForm (the condition: ClOrvTextFormModel),
// ISrvGuiObj (its window) and ISrvInitInstance (any configuration). Bound
// to an item (SetItem) it asks the item's attribute for its text search
// source. Its priority is the text search's, 10; it is never a filter.
//
// ClOrvTextFormWnd is the window: "Слова:" with the query line and
// "Расстояние между словами:" with the distances to choose from. Every
// change of either goes to the model. It answers WM_ORV_SELECTCONDITION
// (the line takes the focus) and WM_SFC_USERNOTIFY code ORV_FIND_CLEAR
// (the line is emptied); Tab leaves it after the distance (Shift+Tab
// before the line) with WM_ORV_NEXTPANE to its parent. GUI thread only.
#pragma once

#include <memory>

#include "classlib/services/srvinidata.h"
#include "classlib/ui/srvguiobj.h"
#include "platform/com/serverkit.h"
#include "platform/ui/uicombobox.h"
#include "platform/ui/uiedit.h"
#include "shell/findforms/textformmodel.h"
#include "contracts/tavinterfaces.h"

// {B6F1C2A4-5D3E-4F70-9A8B-1C2D3E4F5A60}
inline constexpr CLSID kClsidOrvTextForm = {0xB6F1C2A4, 0x5D3E, 0x4F70, {0x9A, 0x8B, 0x1C, 0x2D, 0x3E, 0x4F, 0x5A, 0x60}};

// The distances offered, in words; the first entry is the default.
inline constexpr uint32_t kOrvTextDistances[] = {ClOrvTextFormModel::kDefaultDistance, 1, 3, 10, 20, 50};

// A static text of the form.
class ClOrvFormLabel : public CWnd {
public:
    BOOL Make(LPCSTR text, const RECT& rect, CWnd* parent, UINT id);

protected:
    wxWindow* NewChildWindow(wxWindow* parent, int toolkitId, const wxPoint& at, const wxSize& size,
                             long toolkitStyle) override;

private:
    CString m_strText;
};

class ClOrvTextFormWnd : public CWnd {
public:
    enum { IDC_LINE = 100, IDC_DISTANCE = 101, IDC_LINE_LABEL = 102, IDC_DISTANCE_LABEL = 103 };

    explicit ClOrvTextFormWnd(ClOrvTextFormModel* model) : m_pModel(model) {}

    // The window as a child of cs's parent at its rectangle; its handle or null.
    HWND Make(const CREATESTRUCT& cs);
    // The model's line and distance shown (no change is reported).
    void ShowCondition();

    CEdit& Line() { return m_wndLine; }
    CComboBox& Distance() { return m_wndDistance; }

    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The line and the chosen distance go to the model.
    void TakeInput();

    ClOrvTextFormModel* m_pModel;
    ClOrvFormLabel m_wndLineLabel;
    ClOrvFormLabel m_wndDistanceLabel;
    CEdit m_wndLine;
    CComboBox m_wndDistance;
    bool m_bShowing = false;
};

class ClOrvTextForm final
    : public ClServerObject<ClOrvTextForm, OrvIForm, ISrvGuiObj, ISrvInitInstance> {
public:
    explicit ClOrvTextForm(ClServerCounts& counts) : ClServerObject(counts), m_window(&m_model) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;

    // OrvIForm.
    STDMETHODIMP_(int) IsFilter() override { return 0; }
    STDMETHODIMP DeleteCondition(int which) override;
    STDMETHODIMP GetDefaultDump(const BYTE**, int*) override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentDump(const BYTE** bytes, int* length) override
    {
        return m_model.GetCurrentDump(bytes, length);
    }
    STDMETHODIMP Reserved7() override { return E_NOTIMPL; }
    STDMETHODIMP SetItem(TInquiryItem* item) override;
    STDMETHODIMP SetNotify(IUnknown* notify) override;
    STDMETHODIMP GetSearchObject(void** out) override { return m_model.GetSearchObject(out); }
    STDMETHODIMP_(unsigned) GetPriority() override { return ClOrvTextFormModel::kPriority; }
    STDMETHODIMP Reserved12() override { return E_NOTIMPL; }
    STDMETHODIMP GetMessage(const char** out) override;

    // ISrvGuiObj.
    STDMETHODIMP_(HWND) CreateGui(CREATESTRUCT* cs) override;
    STDMETHODIMP_(BOOL) DestroyGui(CWnd*) override;
    STDMETHODIMP_(void) SetFocus(HWND) override;
    STDMETHODIMP_(void) OnActivate() override {}
    STDMETHODIMP_(void) OnDeactivate() override {}
    STDMETHODIMP_(BOOL) OnIdle(LONG) override { return FALSE; }
    STDMETHODIMP_(LONG) InitialUpdate(BYTE*, LONG) override { return 0; }
    STDMETHODIMP_(LONG) OnUpdate(SFC_GUIUPDATE*, UINT) override { return 0; }
    STDMETHODIMP_(BOOL) OnCmdMsg(UINT, int, void*, AFX_CMDHANDLERINFO*, HWND) override { return FALSE; }
    STDMETHODIMP_(BOOL) PreTranslateMessage(MSG*, HWND) override { return FALSE; }

    // ISrvInitInstance: any configuration.
    STDMETHODIMP Init(LPBYTE, int) override { return S_OK; }

    ClOrvTextFormModel& Model() { return m_model; }
    ClOrvTextFormWnd& Window() { return m_window; }

private:
    friend class ClServerObject<ClOrvTextForm, OrvIForm, ISrvGuiObj, ISrvInitInstance>;
    ~ClOrvTextForm();

    ClOrvTextFormModel m_model;
    ClOrvTextFormWnd m_window;
};
