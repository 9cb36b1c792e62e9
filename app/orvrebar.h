// ClOrvRebar: the band that holds the main toolbar, its background plain
// grey (RGB(192, 192, 192)).
#pragma once

#include "platform/ui/uirebar.h"

class ClOrvRebar : public CReBar {
    DECLARE_DYNCREATE(ClOrvRebar)

public:
    BOOL Create(CWnd* parent, DWORD ctrlStyle = RBS_BANDBORDERS,
                DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_ALIGN_TOP,
                UINT id = AFX_IDW_REBAR);
};
