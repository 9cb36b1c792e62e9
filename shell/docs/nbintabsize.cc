/*
 * Filters repeated sizes through a small memo and formats the two trace lines of the tab window.
 */
#include "shell/docs/nbintabsize.h"

#include <cinttypes>

namespace {

// Two hexadecimal digits per byte: 8 for a 4-byte pointer, 16 for an 8-byte one.
constexpr int kHandleDigits = static_cast<int>(sizeof(void*) * 2);

}  // namespace

BOOL ClNBSizeMemo::Changed(UINT type, int cx, int cy)
{
    if (type == m_type && cx == m_cx && cy == m_cy)
        return FALSE;
    m_type = type;
    m_cx = cx;
    m_cy = cy;
    return TRUE;
}

CString NBSizeEnterLine(HWND window, UINT cx, UINT cy)
{
    CString line;
    line.Format(">>> CNBInTabWnd::OnSize hWnd=%0*" PRIxPTR " cx=%u cy=%u", kHandleDigits,
                reinterpret_cast<uintptr_t>(window), cx, cy);
    return line;
}

CString NBPosChangedEnterLine(HWND window, const WINDOWPOS& pos)
{
    CString line;
    // Positions are printed unsigned, so an x of -1 appears as 4294967295.
    line.Format(">>> CNBInTabWnd::OnWindowPosChanged hWnd=%0*" PRIxPTR " x=%u y=%u cx=%u cy=%u", kHandleDigits,
                reinterpret_cast<uintptr_t>(window), static_cast<UINT>(pos.x), static_cast<UINT>(pos.y),
                static_cast<UINT>(pos.cx), static_cast<UINT>(pos.cy));
    return line;
}
