// ClSchMonitorDialog: the search monitor's window, a modeless dialog
// (template 129 of this library's resources, caption "Search monitor")
// over the window-free rows of ClSchMonitorRows (search/schmonitorrows.h).
// Its list (1000) shows one row per node of the evaluation tree with the
// columns "Node", "Cur", "Arg" and "Ret" in a fixed-pitch font, with the
// images of bitmap 130; "&Step" (1001) lets the traced search take one
// step, "&Run" (1002) lets it run without waiting, "&Break" (1003) marks
// the next step as a break. Enter and Escape leave it open.
//
// The evaluator's hooks in this system do nothing, so nothing reaches it
// from a search; the instance operations are what a tracing hook would
// call. A step waits in a nested event loop until one of the buttons, or
// _Close, releases it. GUI thread only.
#pragma once

#include "classlib/ui/sfcdialog.h"
#include "search/schmonitorrows.h"

class wxGUIEventLoop;

class ClSchMonitorDialog : public ClSfcDialog {
public:
    explicit ClSchMonitorDialog(CWnd* parent = nullptr);
    ~ClSchMonitorDialog() override;

    // Makes and shows the window from this library's resources.
    BOOL Create();

    void _AddNode(const void* key, int level, LPCSTR text);
    // Marks the node and waits for a step (not while running).
    void _OnEnter(const void* key, const ClDocId& current, const ClDocId& argument, int mode);
    void _OnLeave(const void* key, const ClDocId& current, const ClDocId& result);
    // Forgets the nodes, releases a waiting step, stops running and ends
    // the dialog with 0.
    void _Close();

    void OnStep();
    void OnRun();
    void OnBreak();
    void OnOK() override {}
    void OnCancel() override {}

    BOOL OnInitDialog() override;
    const ClSchMonitorRows& GetRows() const { return m_rows; }
    // Whether a step is waiting for a button now.
    bool IsWaiting() const { return m_pWait != nullptr; }

protected:
    DECLARE_MESSAGE_MAP()

private:
    void ShowRows();
    void WaitForStep();
    void ReleaseStep();

    ClSchMonitorRows m_rows;
    wxGUIEventLoop* m_pWait = nullptr;
};
