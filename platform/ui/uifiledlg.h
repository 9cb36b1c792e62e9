// CFileDialog: the toolkit's Open or Save file dialog, and a panel of check
// boxes below its file list read from a dialog resource (the "child
// template" of the current resource module; only its check boxes are
// shown, with their ids and texts).
//
// The panel's state (checked, enabled, shown) lives in the object, so the
// derived dialog's OnInitDialog and OnFileNameOK work the same with and
// without a window: OnInitDialog runs before the dialog is shown, the
// states go to the toolkit's check boxes, and after the user chose a name
// they come back before OnFileNameOK (FALSE accepts the name; the
// toolkit's dialog has already closed, so TRUE only makes DoModal answer
// IDCANCEL).
//
// The filter is the class library's "Name|pattern|...||"; "*.*" matches
// every name. m_nFilterIndex is the file type shown first and, after IDOK,
// the type chosen, counted from 1 (0 stands for the first). A chosen name
// without an extension gets the chosen type's ("*.htm" gives ".htm"), else
// the default one (a leading "*." of it dropped). With OFN_OVERWRITEPROMPT
// the toolkit asks before a Save dialog names an existing file.
// Flags other than the ones below have no meaning here. DoModal answers
// IDOK or IDCANCEL; a child template that cannot be read gives -1. The
// run goes through one seam: UiSetFileDialogRunner lets a test answer for
// the user (choosing a path and ticking boxes) without a window.
// Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "platform/framework/cmdtarget.h"
#include "platform/framework/cstring.h"
#include "platform/win/types.h"

class CWnd;
class wxDialog;

constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;

class CFileDialog : public CCmdTarget {
    DECLARE_DYNAMIC(CFileDialog)

public:
    // One check box of the panel.
    struct PanelItem {
        int m_id = 0;
        CString m_text;
        bool m_bChecked = false;
        bool m_bEnabled = true;
        bool m_bShown = true;
    };

    CFileDialog(BOOL openFileDialog, LPCSTR defaultExt = nullptr, LPCSTR fileName = nullptr, DWORD flags = 0,
                LPCSTR filter = nullptr, CWnd* parent = nullptr);
    ~CFileDialog() override;

    virtual INT_PTR DoModal();

    // The chosen path, its name, and its name without the extension.
    CString GetPathName() const { return m_strPath; }
    CString GetFileName() const;
    CString GetFileTitle() const;

    // The folder the dialog opens in (empty: the toolkit's choice).
    CString m_strInitialDir;
    // The dialog's title (empty: none).
    CString m_strTitle;
    // The file type, counted from 1.
    DWORD m_nFilterIndex = 0;
    // The panel's dialog resource; 0: no panel.
    UINT m_nTemplateId = 0;
    DWORD m_dwFlags;

    // The panel, as the derived dialog sets and reads it.
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void EnableDlgItem(int id, bool enable);
    void ShowDlgItem(int id, bool show);
    const std::vector<PanelItem>& GetPanel() const { return m_panel; }
    PanelItem* FindPanelItem(int id);

    // The filter's entries as the toolkit's wildcard text (Windows-1251).
    static CString ToolkitWildcard(LPCSTR filter);
    // path with the extension a chosen name gets: unchanged when its name
    // has one, else the extension of the filter's type (from 1), else
    // defaultExt's.
    static CString WithExtension(LPCSTR path, LPCSTR filter, DWORD filterIndex, LPCSTR defaultExt);

    BOOL IsOpenDialog() const { return m_bOpen; }
    const CString& GetFilter() const { return m_strFilter; }
    // The name the dialog offers first.
    const CString& GetInitialName() const { return m_strFileName; }

    // For a runner: the path the "user" chose.
    void TestSetPathName(LPCSTR path) { m_strPath = path; }

protected:
    // Before the dialog is shown, with the panel loaded; TRUE goes on.
    virtual BOOL OnInitDialog() { return TRUE; }
    // After a name was chosen, with the panel's states read back; FALSE accepts.
    virtual BOOL OnFileNameOK() { return FALSE; }

private:
    INT_PTR RunToolkitDialog();
    bool LoadPanel();
    void AddDefaultExtension();

    BOOL m_bOpen;
    CString m_strDefaultExt;
    CString m_strFileName;
    CString m_strFilter;
    CWnd* m_pParent;
    CString m_strPath;
    std::vector<PanelItem> m_panel;
};

// The seam of file dialog runs: while set, DoModal calls runner (after
// OnInitDialog) instead of showing the toolkit's dialog; its answer is
// IDOK or IDCANCEL, and on IDOK the path set with TestSetPathName is the
// choice. Null puts the toolkit's dialog back.
typedef std::function<INT_PTR(CFileDialog& dialog)> UI_FILEDIALOG_RUNNER;
void UiSetFileDialogRunner(UI_FILEDIALOG_RUNNER runner);
// The toolkit's file dialog that DoModal is showing now, or null (a window
// test takes its picture and closes it).
wxDialog* UiTestShowingFileDialog();
