// ClOrvCompileDbDlg: the modal dialog "Компиляция БД" (template 28699) that
// compiles a base by the steps its configuration names
// ("shell/admin/orvcompilesteps.h"), run by ClOrvCompileRun on a worker thread.
//
// The template holds the status line 20544, the progress bar's place
// 20536, "В&ыполнить", "&Отмена" and the log's place 20546 (a read-only
// ClSfcRichEdit). Initialisation puts one status picture and one tick box
// per step above them (the template's controls move down by the steps'
// height) and shows the dialog cut off at the top of the log; without a
// base it ends at once with IDCANCEL, without a step "В&ыполнить" is
// disabled.
//
// "В&ыполнить" grows the dialog to show the log, disables itself, turns
// "&Отмена" into "Стоп", releases the address space kept for mapped files
// and starts the run; the tick boxes no longer toggle. A base that is open
// then closes first, its windows with it (TakeClosedBase). The run's view calls
// arrive as posted messages; its end (WM_USER + 100) hides "В&ыполнить",
// makes the other button the default "Закрыть" and says how the run ended.
// Cancel while running only asks whether to stop; the dialog runs once.
// A dialog destroyed under a running worker (the program ending) stops it
// after its current step and waits for it.
#pragma once

#include <memory>
#include <vector>

#include "classlib/ui/sfcdialog.h"
#include "classlib/ui/sfcrichedit.h"
#include "platform/ui/uigdi.h"
#include "platform/ui/uiprogress.h"
#include "shell/app/guiparts.h"
#include "shell/admin/orvcompilerun.h"
#include "shell/admin/orvcompilesteps.h"

class ClNfDataBase;
class wxCheckBox;
class wxStaticBitmap;

constexpr UINT WM_ORV_COMPILEEND = WM_USER + 100;

class ClOrvCompileDbDlg : public ClSfcDialog, private ClOrvCompileView {
    DECLARE_DYNAMIC(ClOrvCompileDbDlg)

public:
    enum {
        IDD = 28699,
        IDC_STATUS = 20544,
        IDC_BAR = 20536,
        IDC_LOG = 20546,
    };

    // base is borrowed and must outlive the dialog; null ends the dialog at once.
    ClOrvCompileDbDlg(ClNfDataBase* base, CWnd* parent = nullptr);
    ~ClOrvCompileDbDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // For tests: the steps listed, a step's picture and tick box, the log's text.
    int GetStepCount() const { return static_cast<int>(m_rows.size()); }
    UINT GetPicture(int step) const { return m_rows[step].m_nPicture; }
    wxCheckBox* GetTickBox(int step) const { return m_rows[step].m_pBox; }
    CString GetLogText() const;
    BOOL IsRunning() const { return m_run.IsRunning(); }

    // After the dialog: whether the run closed the base and ended, so that
    // the base is to be opened again on its new files; the addresses of the
    // windows it closed are appended to kept.
    BOOL TakeClosedBase(ClGuiKeptParams* kept);

protected:
    afx_msg LRESULT OnQueuedCall(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRunEnd(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The run's calls, posted to the dialog's window.
    class ClQueue final : public ClOrvCompileQueue {
    public:
        void Post(std::function<void()> call) override;
        void PostEnd() override;
        HWND m_hWnd = nullptr;  // set before the worker starts
    };
    struct SRow {
        wxStaticBitmap* m_pPicture = nullptr;  // owned by the dialog's window
        wxCheckBox* m_pBox = nullptr;
        UINT m_nPicture = 0;
    };

    // Steps' rows from the top of the client; the height they take in pixels.
    int MakeRows();
    // The client area's height: the whole dialog, or cut off above the log.
    void Resize(int height);

    void ShowPicture(int step, UINT bitmap) override;
    void ShowStatus(const CString& text) override;
    void SetBarRange(int low, int high) override;
    void SetBarPos(int pos) override;
    void SetBarStep(int step) override;
    void AppendLog(const CString& text) override;
    void RunEnded(BOOL aborted) override;

    ClNfDataBase* m_pBase;
    ClOrvCompileSteps m_steps;
    std::vector<SRow> m_rows;
    std::vector<std::unique_ptr<CBitmap>> m_bitmaps;  // by picture id - IDB_COMPILE_DONE
    CProgressCtrl m_bar;
    ClSfcRichEdit m_log;
    int m_nFullHeight = 0;   // the client's height with the log
    int m_nShortHeight = 0;  // cut off at the top of the log
    BOOL m_bStarted = FALSE;
    BOOL m_bClosedBase = FALSE;  // the run closed the base
    BOOL m_bEnded = FALSE;       // the run's end arrived
    ClGuiKeptParams m_kept;      // the closed windows' addresses
    ClQueue m_queue;
    // Last: goes first, joining a running worker while the rest is there.
    ClOrvCompileRun m_run{this, &m_queue};
};
