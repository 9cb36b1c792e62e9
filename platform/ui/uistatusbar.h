// CStatusBar: the framework's status bar, over a window of our own.
//
// Panes. SetIndicators makes one pane per id: ID_SEPARATOR gives an empty
// pane, ID_INDICATOR_CAPS, ID_INDICATOR_NUM and ID_INDICATOR_SCRL the keyboard
// indicators ("CAP", "NUM", "SCRL", disabled while the lock is off, checked again on every
// WM_IDLEUPDATECMDUI and on a timer of the bar's own). Each pane has an id, a style (SBPS_), a width in
// pixels and a text; SBPS_STRETCH panes share what the others leave of the
// bar's width (StatusPaneRects). A disabled pane shows no text.
//
// The panes live in the object, so they can be set up and read before the
// window exists; the window is repainted when one changes.
//
// Owner-drawn panes. SetPaneOwnerDraw puts a pane in the status control's
// owner-draw text style with a value of the caller's: the pane is then
// drawn by DrawItem, given the pane's rectangle inside its border, the
// pane index as itemID and the value as itemData, until a different text
// is set on the pane.
//
// Messages. WM_SETTEXT sets pane 0's text. The bar takes its height from
// the bottom of its frame in the frame's layout (WM_SIZEPARENT).
#pragma once

#include <vector>

#include "platform/framework/afxids.h"
#include "platform/ui/uiwnd.h"

struct HDC__;
typedef HDC__* HDC;

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;  // the pane index
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;  // a wxDC of this process
    RECT rcItem;
    ULONG_PTR itemData;
};

constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_INDICATOR_CAPS = 0xE701;
constexpr UINT ID_INDICATOR_NUM = 0xE702;
constexpr UINT ID_INDICATOR_SCRL = 0xE703;

constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_OWNERDRAW = 0x1000;
constexpr UINT SBPS_DISABLED = 0x04000000;
constexpr UINT SBPS_STRETCH = 0x08000000;

// The framework's idle message (string AFX_IDS_IDLEMESSAGE), which a
// frame puts on its status bar when it has nothing else to say.
extern const char kUiIdleMessage[];

// The gap between two panes, and the border inside each.
constexpr int kStatusPaneGap = 2;
constexpr int kStatusPaneBorder = 1;

// The panes' rectangles across a bar width x height: panes of the given
// widths from the left, kStatusPaneGap apart, the SBPS_STRETCH ones widened
// by equal shares of what is left (none when nothing is).
std::vector<RECT> StatusPaneRects(const std::vector<int>& widths, const std::vector<UINT>& styles, int width,
                                  int height);

class CStatusBar : public CWnd {
    DECLARE_DYNAMIC(CStatusBar)

public:
    CStatusBar() = default;

    // A child of parent along its bottom edge; FALSE without a parent window.
    virtual BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = AFX_IDW_STATUS_BAR);

    BOOL SetIndicators(const UINT* ids, int count);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    UINT GetItemID(int index) const;
    // The first pane with id, or -1.
    int CommandToIndex(UINT id) const;
    // The pane's rectangle in the bar's client area (empty without a window).
    void GetItemRect(int index, RECT* rect) const;
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    UINT GetPaneStyle(int index) const;
    void SetPaneStyle(int index, UINT style);
    CString GetPaneText(int index) const;
    // FALSE for an index out of range.
    BOOL SetPaneText(int index, LPCSTR text, BOOL update = TRUE);
    BOOL SetPaneOwnerDraw(int index, ULONG_PTR itemData);
    BOOL IsPaneOwnerDraw(int index) const;

    // Draws an owner-drawn pane; the base draws nothing.
    virtual void DrawItem(DRAWITEMSTRUCT* item) {}

    // The bar's height in its frame's layout.
    int GetBarHeight() const;

protected:
    afx_msg void OnPaint();
    LRESULT OnSetText(LPCSTR text);
    LRESULT OnSizeParent(void* layout);
    void UpdateIndicators();

    DECLARE_MESSAGE_MAP()

private:
    struct Pane {
        UINT m_id = ID_SEPARATOR;
        UINT m_style = SBPS_NORMAL;
        int m_width = 0;
        CString m_text;
        BOOL m_ownerDraw = FALSE;
        ULONG_PTR m_itemData = 0;
    };
    const Pane* At(int index) const;
    void RepaintPane(int index);
    int IndicatorWidth(LPCSTR text) const;

    std::vector<Pane> m_panes;
};
