// ClProgressCtrl: a progress bar that paints itself, with a text over it.
//
// Painted into an off-screen bitmap: the filled part blue with the text in
// white, the rest in the button face with the text in the button-text
// colour; the text is one line centred over the whole bar and clipped to
// each part, so it changes colour where the bar ends (progressfill.h for
// the edge). Only the strip between the last painted edge and the new one
// is repainted; the last edge is forgotten (-1) on construction, on a
// size change and whenever the whole bar is invalidated.
//
// It answers ISrvProgressNotify: the range, position and step slots act on
// the bar; SetText and Close do nothing and answer 0. The object is a
// command target with the usual count: the creator's reference, and the
// last release deletes it. All of it is for the main thread.
#pragma once

#include "classlib/services/progressnotify.h"
#include "platform/ui/uiprogress.h"

class ClProgressCtrl : public CProgressCtrl {
    DECLARE_DYNAMIC(ClProgressCtrl)

public:
    ClProgressCtrl();

    // A different text is stored and the whole bar invalidated; the same
    // text changes nothing.
    void SetText(const char* text);
    const CString& GetText() const { return m_strText; }
    int GetLastEdge() const { return m_nLastEdge; }

    // How many times the whole bar was invalidated: new texts and sizes (for tests).
    int TestWholeInvalidations() const { return m_nTestWholeInvalidations; }

    BEGIN_INTERFACE_PART(ProgressNotify, ISrvProgressNotify)
        STDMETHOD(SetRange)(int lower, int upper) override;
        STDMETHOD(GetRange)(int* lower, int* upper) override;
        STDMETHOD_(int, GetPos)() override;
        STDMETHOD(SetPos)(int position) override;
        STDMETHOD(OffsetPos)(int increment) override;
        STDMETHOD(SetStep)(int step) override;
        STDMETHOD(StepIt)() override;
        STDMETHOD(SetText)(LPCSTR text, int flag) override;
        STDMETHOD(Close)(int status) override;
    END_INTERFACE_PART(ProgressNotify)

    DECLARE_INTERFACE_MAP()

protected:
    void OnBarChanged() override;
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    LRESULT OnSetText(LPCSTR text);

    DECLARE_MESSAGE_MAP()

private:
    void InvalidateWhole();
    int EdgeNow() const;

    CString m_strText;
    int m_nLastEdge = -1;
    int m_nTestWholeInvalidations = 0;
};
