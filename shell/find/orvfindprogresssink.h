// ClOrvFindProgressSink: the progress of one base's find object in a
// multi-base search. Its range is added to the search's total; its
// positions reach the one bar shifted by the ranges of the bases finished
// before it (ClOrvMultiFindSearch). SetText and Close do nothing.
//
// A COM object: made with one reference, which the caller hands over; it
// borrows the search, which must outlive every report (the search releases
// its find objects, which hold the sinks, before it goes). GUI thread only.
#pragma once

#include "classlib/services/progressnotify.h"
#include "platform/framework/cmdtarget.h"

class ClOrvMultiFindSearch;

class ClOrvFindProgressSink : public CCmdTarget {
public:
    ClOrvFindProgressSink(ClOrvMultiFindSearch* search, int index);

    ISrvProgressNotify* GetNotify() { return &m_xProgressNotify; }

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

private:
    void Show();

    ClOrvMultiFindSearch* m_pSearch;
    int m_nIndex;
    int m_nLower = 0;
    int m_nUpper = 0;
    int m_nPos = 0;
    int m_nStep = 1;
};
