// CReBar: the framework's rebar, a strip at the top of its frame holding
// bars as bands side by side, left to right in the order added, each after
// a gripper's room. It takes its height from its tallest band in the
// frame's layout (WM_SIZEPARENT) and passes WM_IDLEUPDATECMDUI on to its
// bands, so that their buttons follow the frame's command states.
#pragma once

#include <vector>

#include "platform/ui/uitoolbar.h"

constexpr DWORD RBS_BANDBORDERS = 0x0400;
constexpr UINT RBBS_FIXEDBMP = 0x0020;
constexpr UINT RBBS_GRIPPERALWAYS = 0x0080;

// The room left of each band for its gripper, in pixels.
constexpr int kReBarGripper = 8;

class CReBar : public CWnd {
    DECLARE_DYNAMIC(CReBar)

public:
    CReBar() = default;

    BOOL Create(CWnd* parent, DWORD ctrlStyle = RBS_BANDBORDERS,
                DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_ALIGN_TOP,
                UINT id = AFX_IDW_REBAR);
    // Moves bar into the rebar as its last band; text and bitmap are not
    // shown. FALSE without both windows.
    BOOL AddBar(CWnd* bar, LPCSTR text = nullptr, void* bitmap = nullptr, DWORD bandStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
    int GetBandCount() const { return static_cast<int>(m_bands.size()); }

protected:
    LRESULT OnSizeParent(void* layout);
    afx_msg void OnSize(UINT type, int cx, int cy);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    int BandsHeight() const;

    DECLARE_MESSAGE_MAP()

private:
    std::vector<HWND> m_bands;
};
