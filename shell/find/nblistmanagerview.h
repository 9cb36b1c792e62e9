// CNBListManagerView: the right pane of a search window. It keeps the
// input-form windows of the inquiry items (handed over by the search
// document, one per item), shows one of them at a time, and under it the
// document-list panel and a row with an icon place and a read-only message
// line. It scrolls when the pane is smaller than the form's minimum
// (ClListManagerLayout has the arithmetic).
//
// The form windows are the document's; the view only shows, hides, moves
// and focuses them, and forgets none. The panel is the view's own. The
// panel's buttons arrive as WM_SFC_USERNOTIFY: code 1 finishes the search,
// 1006 with lParam -1 clears every condition, 1006 otherwise goes on to the
// form shown (which clears its current condition). Focus cycling between
// tree, form and panel follows "shell/find/findpanefocus.h". GUI thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/framework/cstring.h"
#include "platform/ui/uiedit.h"
#include "platform/ui/uiview.h"
#include "shell/find/listmanagerlayout.h"

class ClOrvDocListPanel;
class ClFindPaneDoc;
struct ISrvProgressNotify;

class CNBListManagerView : public CView {
    DECLARE_DYNCREATE(CNBListManagerView)

public:
    CNBListManagerView();
    ~CNBListManagerView() override;

    // 0 for a null or gone window; keeps it once; shows it when show is set. 1.
    int AddWindow(HWND window, BOOL show);
    // Hides the form shown, shows window at the origin with the focus. 0
    // for null or a window not added; 1 (at once when it is shown already).
    int ShowFormWindow(HWND window);
    // The form shown selects its n-th condition (WM_ORV_SELECTCONDITION).
    void SelectCondition(int n);
    // A null or empty text hides the message line; a text starting with
    // "{\rtf" is shown as rich text, any other as it is.
    void SetMessage(LPCSTR text);
    void SetRunning(int flag);
    int SetCount(int count);
    ISrvProgressNotify* GetProgressTarget() const;

    HWND GetCurrentWindow() const { return m_hCurrent; }
    ClOrvDocListPanel* GetPanel() const { return m_pPanel.get(); }
    CRichEditCtrl& GetMessageArea() { return m_wndMessage; }
    const CString& GetMessage() const { return m_strMessage; }
    const ClListManagerLayout& GetLayout() const { return m_layout; }

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnDraw(CDC* dc) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    wxWindow* NewChildWindow(wxWindow* parent, int toolkitId, const wxPoint& at, const wxSize& size,
                             long toolkitStyle) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    LRESULT OnUserNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnNextPane(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void Layout(BOOL reset);
    ClFindPaneDoc* Doc() const;
    CWnd* Current() const;

    std::vector<HWND> m_windows;
    HWND m_hCurrent = nullptr;
    std::unique_ptr<ClOrvDocListPanel> m_pPanel;
    CWnd m_wndIcon;
    CRichEditCtrl m_wndMessage;
    CString m_strMessage;
    ClListManagerLayout m_layout;
};
