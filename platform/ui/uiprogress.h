// CProgressCtrl: the framework's progress bar, over a window of our own.
//
// The bar keeps its range, position and step in the object, so the
// operations work (and are testable) before the window exists. The
// 32-bit operations are those of the common control's 32-bit messages:
// a position is clamped to the range by SetPos and OffsetPos; StepIt
// starts over from the lower bound when it passes the upper one. The
// 16-bit SetRange takes its bounds as the control reads them, unsigned
// 16-bit words (so 0..50000 works although the arguments are short).
//
// Every change of range or position calls OnBarChanged, which repaints the
// whole bar; a bar that paints itself overrides it to repaint less. The
// default painting is a plain bar: the filled part in the selection
// colour, the rest in the button-face colour. All arithmetic is 64-bit, so
// bounds near the ends of the 32-bit range never overflow.
#pragma once

#include "platform/ui/uiwnd.h"

// The bar's numbers and their rules, without a window (a bar's state kept
// elsewhere, under a lock of another thread, uses the same rules).
struct UiProgressRange {
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
    int m_nStep = 10;

    // Each answers the previous position (SetStep the previous step).
    void SetRange(int lower, int upper);
    int SetPos(int pos);
    int OffsetPos(int delta);
    int SetStep(int step);
    int StepIt();
    int Clamp(long long pos) const;
};

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)

public:
    CProgressCtrl() = default;

    // A child bar of parent with the control id; FALSE without a parent window.
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    void SetRange(short lower, short upper);
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    int GetPos() const { return m_bar.m_nPos; }
    const UiProgressRange& GetBar() const { return m_bar; }
    // Each answers the previous value.
    int SetPos(int pos);
    int OffsetPos(int delta);
    int SetStep(int step);
    int StepIt();

protected:
    // The bar's state changed; the base repaints the whole window.
    virtual void OnBarChanged();

    afx_msg void OnPaint();

    UiProgressRange m_bar;

    DECLARE_MESSAGE_MAP()
};
