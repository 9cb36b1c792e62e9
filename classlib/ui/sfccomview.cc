/*
 * Keeps one counted object in m_pGuiObj and its window in m_hGuiObj, and offers commands and
 * messages under translation to the object before the base view. CreateGui goes through
 * PreCreateGui, which makes the view's window first because the object's create record names it as
 * parent. The object can be present while its window handle is null, so handlers test the member
 * they depend on. DestroyGui and the destructor both clear m_pGuiObj before the release, so
 * whichever runs second finds nothing to release.
 */
#include "classlib/ui/sfccomview.h"

#include "classlib/ui/cldoc.h"
#include "classlib/ui/clframewnd.h"
#include "platform/ui/uiwindows.h"

IMPLEMENT_DYNCREATE(ClSfcComView, CView)

BEGIN_MESSAGE_MAP(ClSfcComView, CView)
ON_WM_DESTROY()
ON_WM_WINDOWPOSCHANGED()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_KEYDOWN, OnKeyDownMsg)
ON_MESSAGE(WM_SFC_USERNOTIFY, OnUserNotify)
ON_MESSAGE(WM_SFC_USERCOMMAND, OnUserCommand)
END_MESSAGE_MAP()

namespace {

// The object's window keeps clear of the view's border on the right and
// at the bottom.
constexpr int kBorderRoom = 4;

}  // namespace

ClSfcComView::~ClSfcComView()
{
    DropWrapperFrame();
    if (m_pGuiObj != nullptr) {
        ISrvGuiObj* object = m_pGuiObj;
        // Cleared before Release, so a call that comes back into the view during the release finds
        // no object.
        m_pGuiObj = nullptr;
        object->Release();
    }
}

void ClSfcComView::DropWrapperFrame()
{
    if (m_pWrapperFrame == nullptr)
        return;
    ClFrameWnd* wrapper = m_pWrapperFrame;
    // Forgotten before it is detached and deleted, so a nested call returns at the test above and
    // cannot delete it twice.
    m_pWrapperFrame = nullptr;
    wrapper->Detach();
    delete wrapper;
}

void ClSfcComView::Hold(ISrvGuiObj* object)
{
    // AddRef comes before Release so that hosting the same object again is harmless: a count of 1
    // goes to 2 and back to 1, where the reverse order would reach 0 and could destroy it.
    object->AddRef();
    if (m_pGuiObj != nullptr)
        m_pGuiObj->Release();
    m_pGuiObj = object;
}

BOOL ClSfcComView::IsAppropriate(HWND window)
{
    if (window == nullptr)
        return FALSE;
    return window == m_hWnd || window == m_hGuiObj;
}

long ClSfcComView::InitialUpdate(BYTE* data, int length)
{
    return m_pGuiObj != nullptr ? m_pGuiObj->InitialUpdate(data, length) : 0;
}

void ClSfcComView::FillGuiCreateStruct(CREATESTRUCT* out, LPCSTR className, DWORD style, const RECT& rect,
                                       HWND viewWindow, UINT id, LPVOID param)
{
    out->lpCreateParams = param;
    out->hMenu = id;
    out->hwndParent = viewWindow;
    // A rectangle of left 10, top 20, right 110, bottom 70 gives x 10, y 20, cx 100, cy 50. The
    // origin holds only until the view's next position change, which moves the object's window to
    // (0, 0).
    out->cy = rect.bottom - rect.top;
    out->cx = rect.right - rect.left;
    out->y = rect.top;
    out->x = rect.left;
    // The border is left to the view's own window, which is created with the full style; passing
    // it on would draw a second one.
    out->style = static_cast<LONG>(style & ~WS_BORDER);
    out->lpszName = className;
    out->lpszClass = className;
}

CREATESTRUCT* ClSfcComView::PreCreateGui(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                                         HWND parent, UINT id, ISrvGuiObj* object, CREATESTRUCT* out,
                                         CCreateContext* context, LPVOID param)
{
    // A view that already has a window keeps it: rect, parent and the window styles are then not
    // applied to it.
    if (m_hWnd == nullptr &&
        !CreateEx(0, className, windowName, style | WS_CHILD | WS_CLIPCHILDREN, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, parent, id, context))
        return nullptr;
    // The second test keeps a repeated call from attaching another wrapper. A failed Attach does
    // not stop the creation; the view goes on without a wrapper.
    if (GetParentFrame() == nullptr && m_pWrapperFrame == nullptr) {
        // Searches for a parent frame (the object's posted 0x9002, its
        // unhandled notifications) must stop at the parent window.
        auto* wrapper = new ClFrameWnd;
        if (wrapper->Attach(parent))
            m_pWrapperFrame = wrapper;
        else
            delete wrapper;
    }
    // Tested only now, so a call with a null object still leaves the view's window, and a wrapper
    // where one was needed, in place.
    if (object == nullptr)
        return nullptr;
    Hold(object);
    // Remembered for OnWindowPosChanged, which leaves room for the border.
    m_bBorder = (style & WS_BORDER) != 0;
    FillGuiCreateStruct(out, className, style, rect, m_hWnd, id, param);
    return out;
}

HWND ClSfcComView::CreateGui(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, HWND parent,
                             UINT id, ISrvGuiObj* object, CCreateContext* context, LPVOID param)
{
    CREATESTRUCT cs{};
    if (PreCreateGui(className, windowName, style, rect, parent, id, object, &cs, context, param) == nullptr)
        return nullptr;
    // cs lives on this stack frame, so the object must not keep the pointer. If it answers null it
    // stays held, and DestroyGui or the destructor still releases it.
    m_hGuiObj = m_pGuiObj->CreateGui(&cs);
    return m_hGuiObj;
}

HWND ClSfcComView::CreateGui(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                             UINT id, ISrvGuiObj* object, CCreateContext* context, LPVOID param)
{
    return CreateGui(className, windowName, style, rect, parent != nullptr ? parent->GetSafeHwnd() : HWND{}, id,
                     object, context, param);
}

BOOL ClSfcComView::OnIdle(LONG count)
{
    return m_pGuiObj != nullptr ? m_pGuiObj->OnIdle(count) : FALSE;
}

void ClSfcComView::DestroyGui()
{
    if (m_pGuiObj == nullptr)
        return;
    ISrvGuiObj* object = m_pGuiObj;
    // The object is told while m_pGuiObj and m_hGuiObj are still set, so messages sent as its
    // window goes down still reach it. The view's reference keeps it alive until the Release
    // below.
    object->DestroyGui(nullptr);
    m_hGuiObj = nullptr;
    m_pGuiObj = nullptr;
    object->Release();
}

void ClSfcComView::TestHost(ISrvGuiObj* object, HWND handle)
{
    Hold(object);
    m_hGuiObj = handle;
}

BOOL ClSfcComView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_pGuiObj != nullptr && m_pGuiObj->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo, m_hGuiObj))
        return TRUE;
    return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL ClSfcComView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (CView::OnNotify(wParam, lParam, result))
        return TRUE;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    AFX_NOTIFY notify{result, header};
    // The virtual OnCmdMsg is used, so the hosted object is asked before the view's own map. A
    // handler writes its answer through notify into the caller's result.
    if (OnCmdMsg(0, AfxNotifyCode(WM_REFLECT_BASE + WM_NOTIFY, header->code), &notify, nullptr))
        return TRUE;
    CFrameWnd* frame = GetParentFrame();
    if (frame == nullptr)
        return FALSE;
    *result = frame->SendMessage(WM_NOTIFY, wParam, lParam);
    // Counts as handled whatever the frame answers, since that answer is already in result.
    return TRUE;
}

BOOL ClSfcComView::PreTranslateMessage(MSG* msg)
{
    if (m_pGuiObj != nullptr && m_pGuiObj->PreTranslateMessage(msg, m_hGuiObj))
        return TRUE;
    return CView::PreTranslateMessage(msg);
}

void ClSfcComView::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView)
{
    if (m_pGuiObj != nullptr) {
        if (activate)
            m_pGuiObj->OnActivate();
        else
            m_pGuiObj->OnDeactivate();
    }
    CView::OnActivateView(activate, activateView, deactiveView);
}

void ClSfcComView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    // The record is on the stack and valid only during the call.
    SFC_GUIUPDATE update{sender, hint, hintObject};
    if (m_pGuiObj != nullptr)
        m_pGuiObj->OnUpdate(&update, sizeof(update));
}

void ClSfcComView::OnDestroy()
{
    // The object goes first, while the view's window still exists and the wrapper can still end
    // its search for a parent frame. The base handler runs last.
    DestroyGui();
    DropWrapperFrame();
    CView::OnDestroy();
}

void ClSfcComView::OnWindowPosChanged(WINDOWPOS* pos)
{
    if (m_hGuiObj != nullptr && pos != nullptr) {
        // With a border, a view of 300 by 200 gives the object 296 by 196; without one it gets the
        // full size.
        const int room = m_bBorder ? kBorderRoom : 0;
        const RECT rect{0, 0, pos->cx - room, pos->cy - room};
        UiMoveWindow(m_hGuiObj, &rect, TRUE);
    }
    CView::OnWindowPosChanged(pos);
}

void ClSfcComView::OnSetFocus(CWnd* oldWnd)
{
    if (m_pGuiObj != nullptr)
        m_pGuiObj->SetFocus(m_hGuiObj);
    else
        CView::OnSetFocus(oldWnd);
}

LRESULT ClSfcComView::OnKeyDownMsg(WPARAM wParam, LPARAM lParam)
{
    const UINT id = static_cast<UINT>(GetDlgCtrlID());
    // The record carries the view's own handle and id as the sender. It lives on the stack, so a
    // handler must copy what it wants to keep.
    NMKEY key{NMHDR{m_hWnd, id, NM_KEYDOWN}, static_cast<UINT>(wParam), static_cast<UINT>(lParam)};
    LRESULT result = 0;
    AFX_NOTIFY notify{&result, &key.hdr};
    // Through the view's and the document's maps only; the object is not asked.
    CView::OnCmdMsg(id, AfxNotifyCode(WM_NOTIFY, NM_KEYDOWN), &notify, nullptr);
    // Stays 0 unless a handler wrote an answer.
    return result;
}

LRESULT ClSfcComView::OnUserNotify(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    AFX_NOTIFY notify{&result, reinterpret_cast<NMHDR*>(lParam)};
    // Only the low 16 bits of wParam travel as the code: 0x12345 arrives as 0x2345. This goes
    // through the view's own OnCmdMsg, so here the object is asked first, unlike in OnKeyDownMsg.
    OnCmdMsg(static_cast<UINT>(GetDlgCtrlID()),
             AfxNotifyCode(WM_SFC_USERNOTIFY, static_cast<UINT>(wParam & 0xFFFF)), &notify, nullptr);
    return result;
}

LRESULT ClSfcComView::OnUserCommand(WPARAM wParam, LPARAM lParam)
{
    // The checked cast gives null for a document of another class, so such a command is answered
    // with 0.
    auto* document = DYNAMIC_DOWNCAST(ClDoc, m_pDocument);
    return document != nullptr ? document->OnUserCommand(static_cast<UINT>(wParam), lParam) : 0;
}
