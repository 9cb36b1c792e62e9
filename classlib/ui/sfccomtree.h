// ClSfcComTree: the tree base of the system's tree GUI objects, a tree
// control that can show multi-line items with HTML-encoded text.
//
// Start-up: Create makes the tree (a multi-line tree with TVS_NOHSCROLL
// and TVS_NOTOOLTIPS; the shared Unicode font with the HTML flag) and
// registers its drop target. InitialUpdate arms the post-initial-update
// flag, forgets the cached root item, loads the kit's collapsed and
// expanded icons (29463, 29464) and asks for a lines update; the first
// size change with a width and a height above 0 while armed posts
// WM_SFC_POSTINITIALUPDATE (0x9001), which runs PostInitialUpdate
// ("classlib/ui/sfcpostinit.h").
//
// Multi-line items (tree style 0x02, the default): SetLinesUpdate marks a
// layout pending and wakes the idle loop with WM_USER; OnIdle runs it as
// LinesUpdate(root, FALSE). The layout itself is ClSfcTreeLines
// ("classlib/ui/sfctreelines.h"); the tree applies it: each item's
// integral height, its label shown with line breaks where the text was
// wrapped, and the horizontal range. A relayout of an expanded item
// collapses and expands it again so the toolkit takes the new heights,
// and selects the caret item again while the redraw state reads 0, so
// derived trees can tell this from the user's selection. The toolkit's
// tree has no custom drawing: its variable row heights, row lines and
// button images draw what the platform's custom drawing drew. With the
// flag cleared the tree is the plain control and the layout does nothing.
//
// Style 0x10: texts are HTML-encoded, shown decoded in the shared Unicode
// font (the face "Tahoma" when installed, else the desktop's sans face,
// 20 pixels high, normal weight, made once per process).
//
// Lifetime: as a COM object the tree is deleted by its last release; a
// window still alive then is destroyed by the destructor, which also
// revokes the drop target and destroys the icons.
#pragma once

#include <map>
#include <memory>

#include <wx/string.h>

#include "classlib/ui/sfcpostinit.h"
#include "classlib/ui/sfctreelines.h"
#include "platform/ui/uidataobj.h"
#include "platform/ui/uidroptarget.h"
#include "platform/ui/uitreectrl.h"

class wxFont;
class wxImageList;
class wxClientDC;
class CDC;

class ClSfcComTree : public CTreeCtrl, public ClUiDropSite {
    DECLARE_DYNCREATE(ClSfcComTree)

public:
    static constexpr DWORD kMultiLine = 0x02;
    static constexpr DWORD kHtmlEncoded = 0x10;

    ClSfcComTree();
    ~ClSfcComTree() override;

    virtual void BeginDrag(NMHDR* header, LRESULT* result) {}
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    // Runs a pending lines update; 0.
    virtual BOOL OnIdle(long count);
    virtual long InitialUpdate(BYTE* const data, int len);
    virtual long PostInitialUpdate() { return 0; }

    // The cached window DC with the tree's font, counted: each GetDC is
    // paired with a ReleaseDC; the last release frees it.
    wxClientDC* GetDC();
    void ReleaseDC();
    // The caret item; null without a window.
    HTREEITEM GetCurItem() const;
    // The first root item, cached until InitialUpdate.
    HTREEITEM GetRootItem();
    // Sends WM_SETREDRAW; the previous redraw state.
    BOOL SetWindowRedraw(BOOL redraw);
    // The lines text takes wrapped in rect (its right edge becomes the
    // measured one); 0 without a window.
    int GetLines(RECT* rect, LPCSTR text);
    // The layout from item (-1: the caret item; TVI_ROOT: the root item).
    void LinesUpdate(HTREEITEM item, BOOL force);
    // Measures item and its measured descendants in rect.
    void LinesUpdate(HTREEITEM item, RECT* rect, int lineHeight);
    void SetLinesUpdate();
    // The scroll arithmetic applied to the window (bar SB_HORZ or SB_VERT).
    void OnScroll(UINT code, int bar, int step);
    void SetHScroll(int widest, int width);
    void SetHtmlEncoded();
    static const wxFont& GetUnicodeFont();

    DWORD GetTreeStyle() const { return m_dwTreeStyle; }
    void SetTreeStyle(DWORD style) { m_dwTreeStyle = style; }
    BOOL GetRedrawState() const { return m_bRedraw; }
    // The redraw state alone, the window's drawing untouched: derived trees
    // clear it to keep their own notifications quiet for a moment.
    void SetRedrawState(BOOL redraw) { m_bRedraw = redraw; }
    BOOL IsPostInitArmed() const { return m_postInit.IsArmed() ? TRUE : FALSE; }
    const ClSfcTreeLines& Lines() const { return m_lines; }
    const SfcScrollBar& HorizontalBar() const { return m_hBar; }

protected:
    wxString GetShownText(HTREEITEM item) override;

    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnHScroll(UINT code, UINT position, CWnd* scrollBar);
    afx_msg LRESULT OnPostInitialUpdate(WPARAM wParam, LPARAM lParam);
    void OnBeginDrag(NMHDR* header, LRESULT* result) { BeginDrag(header, result); }

    DECLARE_MESSAGE_MAP()

private:
    // What the layout reads and writes (ISfcTreeLinesItems).
    class ClLayoutItems;

    bool IsMultiLine() const { return (m_dwTreeStyle & kMultiLine) != 0; }
    void ShowButtons();

    ClUiDropForwarder<ClSfcComTree> m_dropTarget{this};
    ClSfcPostInitFlag m_postInit{ClSfcPostInitFlag::kWidthAndHeight};
    DWORD m_dwTreeStyle = kMultiLine;
    HTREEITEM m_hRootItem = nullptr;
    BOOL m_bRedraw = TRUE;
    HICON m_hCollapsed = nullptr;
    HICON m_hExpanded = nullptr;
    std::unique_ptr<wxClientDC> m_pDC;
    int m_nDCUsers = 0;
    int m_nLineStep = ClSfcTreeLines::kLineStep;
    ClSfcTreeLines m_lines;
    BOOL m_bLinesUpdate = FALSE;
    SfcScrollBar m_hBar;
    // The measurer of the layout running now, and each item's label as laid out.
    class ClSfcTreeMeasurer* m_pMeasurer = nullptr;
    std::map<HTREEITEM, wxString> m_wrapped;
    std::unique_ptr<wxImageList> m_buttons;
};
