// ClFindTextDlg: the find-text dialog (dialog 137 of the objects'
// resources, "Найти") over a find target (OrvIFindTarget). Its behaviour
// is ClFindTextRules'; the dialog hands the rules its controls. The text's
// history is the shared search history of the combo box (control 1002),
// loaded through the ini data when the dialog opens and saved on
// "О&тмена". "Найти далее" searches and the dialog stays open.
//
// Ownership: one reference to the target (from Start) and to the ini
// data, released by the destructor. Made on the stack by the find command
// and destroyed when Start returns. GUI thread only.
#pragma once

#include <string>

#include "classlib/ui/sfccombobox.h"
#include "classlib/ui/sfcdialog.h"
#include "guiobjects/findtextrules.h"

struct ISrvIniData;

class ClFindTextDlg : public ClSfcDialog, private ClFindTextHost {
public:
    // The combo box's style: child, visible, border, tab stop, automatic
    // horizontal scrolling, drop-down.
    static constexpr DWORD kComboStyle = 0x50810042;

    explicit ClFindTextDlg(CWnd* parent = nullptr, ISrvIniData* ini = nullptr);
    ~ClFindTextDlg() override;

    // Runs the dialog modally over object's find target with text; the
    // modal result, or 0 for a null object or one without the target.
    int Start(IUnknown* object, LPCSTR text);

    BOOL OnInitDialog() override;
    const std::string& GetText() const { return m_strText; }

protected:
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnTextChange();

    DECLARE_MESSAGE_MAP()

private:
    // ClFindTextHost
    void EnableControl(int id, bool enable) override;
    void CheckControl(int id, bool check) override;
    bool IsControlChecked(int id) override;
    std::string GetSearchText() override;
    HWND BoxOwner() override { return m_hWnd; }

    std::string m_strText;
    OrvIFindTarget* m_pTarget = nullptr;
    ISrvIniData* m_pIni = nullptr;
    ClSfcComboBox m_combo;
};
