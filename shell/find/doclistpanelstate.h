// ClDocListPanelState: what the document-list panel shows, without a
// window: the count text ("нет" for 0, else the number), whether
// "Показать &список" can be pressed (documents counted and no search
// running) and whether the progress bar shows (while running).
// ClOrvDocListPanel refreshes its controls from it.
#pragma once

#include "platform/framework/cstring.h"

class ClDocListPanelState {
public:
    // The panel starts as running and is then stopped, so that its first
    // SetRunning(0) hides the bar.
    ClDocListPanelState() = default;

    // FALSE (and nothing changes) when flag is the state already.
    BOOL SetRunning(int flag);
    void SetCount(int count) { m_nCount = count; }

    int GetCount() const { return m_nCount; }
    int IsRunning() const { return m_nRunning; }
    CString CountText() const;
    BOOL ButtonEnabled() const { return m_nCount != 0 && m_nRunning == 0; }
    BOOL ProgressShown() const { return m_nRunning != 0; }

private:
    int m_nCount = 0;
    int m_nRunning = 1;
};
