// A command's user interface for the viewer's tests: it remembers whether
// the update enabled it (it starts enabled, as a window's item does when
// no handler updates it).
#pragma once

#include "platform/framework/cmdui.h"

class ClEnableRecorder : public CCmdUI {
public:
    void Enable(BOOL on) override { m_enabled = on != FALSE; }
    bool m_enabled = true;
};
