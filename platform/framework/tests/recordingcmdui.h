// A command's user interface for tests: it remembers whether and how a
// handler enabled it (-1: never).
#pragma once

#include "platform/framework/cmdui.h"

class ClRecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        m_enabled = on;
    }
    int m_enabled = -1;
};
