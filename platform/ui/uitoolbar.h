// CToolBar: the framework's toolbar over a toolkit toolbar.
//
// Buttons. LoadToolBar reads a TOOLBAR resource ("platform/ui/uitoolbarres.h")
// of a resource module (null: the program) and its picture strip, the
// bitmap of the same id; SetButtons, SetSizes and LoadBitmap do the same in
// steps. A button that is no separator shows image k of the strip, k
// counting the buttons before it that are no separators; the strip is cut
// into images of the image width.
//
// Commands. A click sends WM_COMMAND (the command, code 0) to the bar's
// frame (the nearest frame around it: the bar may sit in a rebar). With
// CBRS_TOOLTIPS a button's tooltip is its prompt's tooltip part
// ("platform/ui/uiprompts.h"); with CBRS_FLYBY the frame's message pane
// shows the prompt's status text while the pointer rests on the button
// (WM_SETMESSAGESTRING), and the idle message once it leaves. On
// WM_IDLEUPDATECMDUI every button is brought up to date through the
// frame's command routing (enabled, checked); a command nobody handles is
// disabled.
//
// Layout. In its frame's layout (WM_SIZEPARENT) the bar takes a strip at the
// top of the room left, unless it is docked to the right of another bar
// (DockRightOf): then it sits at that bar's top right corner and takes no
// room of its own, as long as it fits in the frame's width there (else it
// takes its strip as an undocked bar does).
//
// A bar with m_bAutoDelete deletes itself when its window goes.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/uiwnd.h"

class wxBitmap;
class wxToolBar;
class wxCommandEvent;

constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_REBAR = 0xE804;

// Bar styles (GetBarStyle, SetBarStyle) and docking sides.
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD TBSTYLE_FLAT = 0x0800;

class CToolBar : public CWnd {
    DECLARE_DYNAMIC(CToolBar)

public:
    CToolBar();
    ~CToolBar() override;

    // A child of parent; ctrlStyle (TBSTYLE_) is the toolkit's look, style
    // the window style with its CBRS_ bar bits. FALSE without a parent window.
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT,
                  DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, UINT id = AFX_IDW_TOOLBAR);

    // FALSE, the bar unchanged, when the resource or its bitmap is missing or refused.
    BOOL LoadToolBar(UINT resourceId, HINSTANCE module = nullptr);
    BOOL SetButtons(const UINT* ids, int count);
    // The buttons' and the images' sizes in pixels.
    void SetSizes(SIZE button, SIZE image);
    // FALSE when the bitmap is missing or unreadable.
    BOOL LoadBitmap(UINT bitmapId, HINSTANCE module = nullptr);

    int GetCount() const { return static_cast<int>(m_items.size()); }
    UINT GetItemID(int index) const;
    // The first button with that command, or -1.
    int CommandToIndex(UINT id) const;
    // The image a button shows, or -1 for a separator or an index out of range.
    virtual int GetButtonImage(int index) const;
    SIZE GetImageSize() const { return m_sizeImage; }

    DWORD GetBarStyle() const { return m_dwBarStyle; }
    void SetBarStyle(DWORD style);
    void EnableDocking(DWORD sides) { m_dwDockStyle = sides; }
    // Sits at other's top right corner in the frame's layout (null: a strip of its own).
    void DockRightOf(CWnd* other);

    void PostNcDestroy() override;
    BOOL m_bAutoDelete = FALSE;

    // The toolkit toolbar, or null.
    wxToolBar* GetToolBarWindow() const;

protected:
    wxWindow* NewChildWindow(wxWindow* parent, int toolkitId, const wxPoint& at, const wxSize& size,
                             long toolkitStyle) override;
    LRESULT OnSizeParent(void* layout);
    void OnUpdateCmdUI();

    DECLARE_MESSAGE_MAP()

private:
    void Rebuild();
    void OnToolkitTool(wxCommandEvent& event);
    void OnToolkitEnter(wxCommandEvent& event);
    UINT CommandOfTool(int toolkitId) const;

    std::vector<UINT> m_items;        // 0: a separator
    std::vector<std::unique_ptr<wxBitmap>> m_images;  // the strip's images
    SIZE m_sizeButton{23, 22};
    SIZE m_sizeImage{16, 15};
    DWORD m_dwBarStyle = 0;
    DWORD m_dwDockStyle = 0;
    HWND m_hWndRightOf = nullptr;
};
