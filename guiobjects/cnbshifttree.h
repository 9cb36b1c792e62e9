// CNBShiftTree: the shift tree control's window. A plain child window
// that paints the rows of its model (CNBShiftTreeModel) shifted by level,
// wrapped and justified, and hands every input to the model; the folder
// views derive from it and override the row operations.
//
// The window's side of the model: the client size, the focus as the
// window's own WM_SETFOCUS and WM_KILLFOCUS left it, the key state of the
// input being handled, invalidation, the window's own scroll bars, timers,
// the parent's NM_KEYDOWN and command routing.
//
// Owned: the rows (by the model), the marks list (bitmap 139 of the
// objects' resources), the background picture, the tooltip and the drop
// target, registered at creation and revoked with the window. Borrowed:
// the icon and state image lists, never destroyed here. The ini data given
// to Init is referenced until the object goes.
//
// Painting draws the whole client area into one off-screen bitmap and
// copies only the part to be repainted. GUI thread only.
#pragma once

#include <memory>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "classlib/services/sfcwin.h"
#include "classlib/ui/sfctooltip.h"
#include "guiobjects/orvifindtarget.h"
#include "guiobjects/shifttreemodel.h"
#include "platform/ui/uicolour.h"
#include "platform/ui/uidroptarget.h"

class wxDC;
class wxImageList;
struct ISrvIniData;

// GetToolTipText's answer that leaves the tip as it is.
constexpr int kShiftTipUnchanged = -1;

// Background kinds.
enum : int { kShiftBackBrush = 0, kShiftBackBitmap = 2 };

// The text measurer over a memory device context in the shared font.
class CNBDcMeasurer : public CNBTextMeasurer {
public:
    CNBDcMeasurer();
    SIZE Measure(const char* text, size_t length) override;

private:
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

class CNBShiftTree : public CWnd, public CNBShiftTreeModel, public ClUiDropSite {
public:
    CNBShiftTree();
    ~CNBShiftTree() override;

    // --- Operations the views override, in their order
    // A child window captioned "CNBShiftTree" with the drop target registered.
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // (CreateRow, SelectRow and OpenItem: CNBShiftTreeModel.)
    // Writes the rows to a new file in a list format (shiftexport.h); 0.
    virtual int SaveList(LPCSTR path, int format);
    // Keeps the ini data (referenced); E_FAIL without it.
    virtual HRESULT Init(ISrvIniData* iniData, ULONG length);
    // The tip for a client point: kShiftTipUnchanged, else 0 with the text
    // in *text (empty: no tip).
    virtual int GetToolTipText(int x, int y, CString* text) { return 0; }
    // (BeginRename, IsFolderRow, SetRowState and BeginDrag: the model.)
    // The drop calls (ClUiDropSite) reach the view only for this window.
    void OnDragLeave() override { SetDropHighlight(-1); }
    // A row of the given kind for the views' own use.
    virtual CNBShiftRow* NewRow(int kind);
    virtual void Paint(wxDC& dc);
    virtual void DrawRow(wxDC& dc, CNBShiftRow& row, const RECT& rect, unsigned state);
    // (MeasureRow: the model, measured in the shared font.)
    virtual void PostInitialUpdate() {}
    virtual void DrawIcon(wxDC& dc, CNBShiftRow& row, int x, int y, UINT style);
    virtual void DrawStateImage(wxDC& dc, CNBShiftRow& row, int x, int y, UINT style);
    virtual void DrawMarks(wxDC& dc, CNBShiftRow& row, int x, int y, UINT style) {}

    // --- Operations the views call
    // The background brush of colour (-1: the system's window colour).
    void SetBackColor(COLORREF colour);
    // The bitmap file as the tiled background; false (brush background)
    // when it cannot be read or is not a sound bitmap.
    bool LoadBackground(LPCSTR path);
    int GetBackgroundKind() const { return m_backKind; }
    // The data source's icon and state lists (borrowed; null for none).
    void SetImageLists(HIMAGELIST icons, HIMAGELIST states);
    // The marks strip: nine 8 x 8 images.
    wxImageList* GetMarksList() const { return m_marks.get(); }
    ClSfcToolTip& GetToolTip() { return m_toolTip; }

    BOOL PreTranslateMessage(MSG* msg) override;

    // The row search offered to the find-text dialog: the shared search
    // with the options and text, wrapping at the ends.
    BEGIN_INTERFACE_PART(FindTarget, OrvIFindTarget)
        STDMETHOD_(DWORD, GetCaps)() override;
        STDMETHOD_(int, Find)(DWORD options, LPCSTR text) override;
    END_INTERFACE_PART(FindTarget)

    DECLARE_INTERFACE_MAP()

protected:
    // --- The model's window
    SIZE HostClientSize() override;
    bool HostHasFocus() override { return m_hasFocus; }
    bool HostKeyHeld(UINT vk) override;
    CNBTextMeasurer& HostMeasurer() override;
    void HostInvalidate(const RECT* rect) override;
    void HostUpdateWindow() override { UpdateWindow(); }
    void HostSetScrollBar(int bar, const CNBScrollBar& state, bool redraw) override;
    void HostSetTimer(UINT id, UINT milliseconds) override { SetTimer(id, milliseconds); }
    void HostKillTimer(UINT id) override { KillTimer(id); }
    void HostNotifyKeyDown(UINT vk, UINT flags) override;
    void HostCommand(UINT id) override { SendMessage(WM_COMMAND, id, 0); }

    // --- Messages
    LRESULT OnCreateMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaintMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFocusMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnKillFocusMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMoveMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDownMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUpMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDblClkMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnRButtonMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyDownMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnSizeMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnVScrollMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnHScrollMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseWheelMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseActivateMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnWindowPosChangedMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnTimerMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetRedrawMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnPostInitialUpdateMsg(WPARAM wParam, LPARAM lParam);
    void OnSelectAll();
    void OnInvertMarks();
    // The shared font, the row search and the export (cnbshiftcommands.cc).
    void OnChooseFont();
    void OnFontBigger();
    void OnFontSmaller();
    void OnFindText();
    void OnFindNextText();
    void OnFindPreviousText();
    void OnSaveList();
    void OnUpdateHasRows(CCmdUI* cmdUI);
    void OnUpdateFindAgain(CCmdUI* cmdUI);

    DECLARE_MESSAGE_MAP()

private:
    void PaintBackground(wxDC& dc, const wxSize& size);
    void MakeMarksList();
    void ShowToolTipAt(POINT pt);

    ClUiDropForwarder<CNBShiftTree> m_dropTarget{this};
    ISrvIniData* m_pIniData = nullptr;
    std::unique_ptr<CNBDcMeasurer> m_measurer;
    bool m_hasFocus = false;
    bool m_firstSizing = true;
    int m_backKind = kShiftBackBrush;
    COLORREF m_backColour = 0;
    wxBitmap m_backBitmap;
    HIMAGELIST m_hIcons = nullptr;
    HIMAGELIST m_hStates = nullptr;
    std::unique_ptr<wxImageList> m_marks;
    ClSfcToolTip m_toolTip;
};
