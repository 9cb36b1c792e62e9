/*
 * Shows the text from an update record in a read-only edit and remembers which scroll bars the
 * edit has. CreateViews makes the window and Update replaces its text. Update and OnSize then have
 * UpdateScrollBars read the bars, and IsScrollBarShown answers from what was stored, without
 * asking the edit again.
 */
#include "common/gui/orvcomcomment.h"

#include <wx/window.h>

#include "platform/framework/olelock.h"
#include "platform/ui/uicolour.h"

IMPLEMENT_DYNCREATE(ClOrvComComment, CEdit)

BEGIN_MESSAGE_MAP(ClOrvComComment, CEdit)
ON_WM_SIZE()
END_MESSAGE_MAP()

BEGIN_INTERFACE_MAP(ClOrvComComment, CEdit)
    INTERFACE_PART(ClOrvComComment, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClOrvComComment, IID_ISrvGuiObj, GuiObj)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClOrvComComment, InitInstance)

ClOrvComComment::ClOrvComComment()
{
    AfxOleLockApp();
}

ClOrvComComment::~ClOrvComComment()
{
    AfxOleUnlockApp();
}

HRESULT ClOrvComComment::XInitInstance::Init(LPBYTE data, int length)
{
    METHOD_PROLOGUE(ClOrvComComment, InitInstance)
    return pThis->Init(data, length);
}

BOOL ClOrvComComment::OnIdle(LONG)
{
    return 0;
}

HRESULT ClOrvComComment::Init(LPBYTE data, int)
{
    return data ? S_OK : E_FAIL;
}

LONG ClOrvComComment::InitialUpdate(BYTE*, int)
{
    return 0;
}

LONG ClOrvComComment::PostInitialUpdate()
{
    return 0;
}

void* ClOrvComComment::CreateViews(CREATESTRUCT* cs)
{
    const RECT rect{cs->x, cs->y, cs->x + cs->cx, cs->y + cs->cy};
    const DWORD style = static_cast<DWORD>(cs->style) | WS_VSCROLL | ES_READONLY | ES_MULTILINE;
    if (!Create(style, rect, CWnd::FromHandle(cs->hwndParent), static_cast<UINT>(cs->hMenu)))
        return nullptr;
    // The read-only edit keeps the window colour a writable one has.
    if (wxWindow* window = GetWxWindow())
        window->SetBackgroundColour(UiColour(GetSysColor(COLOR_WINDOW)));
    return m_hWnd;
}

LONG ClOrvComComment::Update(SFC_GUIUPDATE* record, UINT length)
{
    // Without a window the text is dropped, not kept for later.
    if (!m_hWnd)
        return 0;
    LPCSTR text = nullptr;
    if (record && length >= sizeof(SFC_GUIUPDATE))
        text = reinterpret_cast<LPCSTR>(record->lHint);
    SetWindowText(text ? text : "");
    UpdateScrollBars();
    return 0;
}

void ClOrvComComment::OnSize(UINT type, int cx, int cy)
{
    // The edit handles its new size first, so that the ranges read below belong to that size.
    Default();
    if (!m_bAdjusting)
        UpdateScrollBars();
}

bool ClOrvComComment::ScrollBarNeeded(const SCROLLINFO& info)
{
    // Widened to 64 bits so that the subtraction cannot overflow. With a page of 10, the range 0
    // to 9 needs no bar (9 < 10) and 0 to 10 does.
    return static_cast<int64_t>(info.nMax) - info.nMin >= static_cast<int64_t>(info.nPage);
}

void ClOrvComComment::UpdateScrollBars()
{
    // While this is set, a size message that arrives during the reading does not start another one
    // from OnSize.
    m_bAdjusting = true;
    for (int bar : {SB_HORZ, SB_VERT}) {
        // Starts as the empty range 0 to -1 with page 0, which ScrollBarNeeded answers with false,
        // as -1 is less than 0.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, -1, 0, 0, 0};
        m_bBars[bar] = GetScrollInfo(m_hWnd, bar, &info) && ScrollBarNeeded(info);
    }
    m_bAdjusting = false;
}

BOOL ClOrvComComment::IsScrollBarShown(int bar) const
{
    // The bar is tested first because it indexes an array of two.
    return (bar == SB_HORZ || bar == SB_VERT) && m_bBars[bar];
}
