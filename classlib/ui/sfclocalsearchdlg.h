// ClSfcLocalSearchDialog: the find dialog (kit dialog 29196 "Найти") for
// searching inside a list, tree or page through ISfcLocalSearch. It runs
// modeless (static Create) or modal (Start on an object made beforehand
// with its option flags). Its behaviour is ClSfcFindModel's; the dialog
// hands the model its controls and shows the model's list.
//
// Incremental search: typing makes a search pending, which runs at the
// dialog's first idle moment: WM_KICKIDLE with count 0 while modal, the
// application's idle time while modeless.
//
// Lifetime: a modal dialog is the caller's. A modeless dialog made by
// Create ends on Cancel by destroying its window, and deletes itself after
// the window has gone; the target and the ini data are released once, by
// the destructor. GUI thread only.
#pragma once

#include "classlib/ui/sfcdialog.h"
#include "classlib/ui/sfcfindmodel.h"

class ClSfcLocalSearchDialog : public ClSfcDialog, private ClSfcFindHost {
    DECLARE_DYNAMIC(ClSfcLocalSearchDialog)

public:
    enum { IDD = 29196 };
    enum {
        IDC_TEXT = 8451,
        IDC_FIND = 8452,
        IDC_WHOLEWORDS = 8453,
        IDC_MATCHCASE = 8454,
        IDC_UP = 8455,
        IDC_DOWN = 8456,
        IDC_LINESTART = 8457,
        IDC_SELECT = 8459,
    };

    // flags: the search options to preset (0x01, 0x02, 0x04, 0x08 upwards)
    // and SFC_FIND_SHOWSELECT.
    explicit ClSfcLocalSearchDialog(DWORD flags = 0, CWnd* parent = nullptr);
    ~ClSfcLocalSearchDialog() override;

    // A modeless dialog under parent; null without a target or when the
    // window cannot be made.
    static ClSfcLocalSearchDialog* Create(ISfcLocalSearch* target, CWnd* parent, BOOL modeless, ISrvIniData* ini,
                                          ClSrvIniSection* section, const char* text);
    // Runs this dialog modally; its result (0 without a target).
    int Start(ISfcLocalSearch* target, ISrvIniData* ini, ClSrvIniSection* section, const char* text);
    // Replaces the target (null is ignored).
    void SetISearch(ISfcLocalSearch* target) { m_model.SetISearch(target); }
    // A non-empty text first in the list, the history saved, then the end.
    void EndDialog(int result);

    BOOL OnInitDialog() override;
    long PostInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void PostNcDestroy() override;

    ClSfcFindModel& GetModel() { return m_model; }
    BOOL IsModeless() const { return m_bModeless; }

protected:
    void OnCancel() override;
    void OnOK() override {}
    afx_msg void OnFind();
    afx_msg void OnSelect();
    afx_msg void OnTextChange();
    afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM count);

    DECLARE_MESSAGE_MAP()

private:
    // ClSfcFindHost
    BOOL ReadControls(CString* text, BOOL* fromStart, BOOL* wholeWords, BOOL* matchCase, int* direction) override;
    BOOL GetPlacement(RECT* dialog, RECT* parent) override;
    void MoveTo(const RECT& rect) override;
    void ShowList(const std::vector<CString>& entries, int selected) override;
    HWND BoxOwner() override { return m_hWnd; }

    BOOL m_bModeless = FALSE;
    BOOL m_bFilling = FALSE;
    CWnd* m_pParentWnd;
    ClSfcFindModel m_model;
};
