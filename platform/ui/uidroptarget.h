// Drop targets: COleDropTarget registered on a window hears the drags
// that pass over it, and ClUiDropForwarder hands them on to the control
// that owns it.
//
// A drag over a registered window calls OnDragEnter once, then OnDragOver
// as it moves (and OnDragScroll), and ends with OnDragLeave or with the
// drop: OnDropEx first, and when that answers -1, OnDrop with the effect
// OnDragOver answered last. The key state is MK_CONTROL and MK_SHIFT
// (also MK_LBUTTON and the others) as the drag's modifiers are; the point
// is in the window's client coordinates. The base's answers refuse the
// drag: DROPEFFECT_NONE, FALSE, -1 and nothing. Register takes the
// window's drops from the toolkit; a window carries one target at a time,
// and the target is revoked when it is deleted or its window goes.
// Main thread only.
#pragma once

#include "platform/com/dataobject.h"
#include "platform/framework/cmdtarget.h"
#include "platform/ui/uipoint.h"
#include "platform/ui/uiwnd.h"

class COleDataObject;

// OnDropEx's answer that asks for OnDrop instead.
constexpr DROPEFFECT kDropUseOnDrop = static_cast<DROPEFFECT>(-1);

class COleDropTarget : public CCmdTarget {
public:
    COleDropTarget() = default;
    ~COleDropTarget() override;
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    // FALSE when wnd has no live window, or this target is registered already.
    BOOL Register(CWnd* wnd);
    void Revoke();
    // The window registered on, or null.
    HWND GetRegisteredWindow() const { return m_hWnd; }

    virtual DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
    virtual BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point);
    virtual DROPEFFECT OnDropEx(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, DROPEFFECT list, CPoint point);
    virtual void OnDragLeave(CWnd* wnd);
    virtual DROPEFFECT OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point);

private:
    HWND m_hWnd = nullptr;
};

// The six drag operations of a control that takes drops, without the
// window argument; by default they refuse the drag: DROPEFFECT_NONE,
// FALSE, -1 meaning "use OnDrop", and nothing. Controls derive from it
// beside their window class and override what they accept.
class ClUiDropSite {
public:
    virtual ~ClUiDropSite() = default;

    virtual DROPEFFECT OnDragEnter(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
    virtual DROPEFFECT OnDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
    virtual BOOL OnDrop(COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
    virtual DROPEFFECT OnDropEx(COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) { return kDropUseOnDrop; }
    virtual void OnDragLeave() {}
    virtual DROPEFFECT OnDragScroll(DWORD, CPoint) { return DROPEFFECT_NONE; }
};

// The drop target a list, tree or form embeds: each callback checks that
// it is called for its owner's window and then calls the owner's virtual
// operation of the same name with the same arguments; for any other window
// it answers DROPEFFECT_NONE, FALSE, -1 (drop-extended) or nothing, and
// calls nobody. Owner is the control class (a window that is also a
// ClUiDropSite, or any class with the same six operations).
template <class Owner>
class ClUiDropForwarder : public COleDropTarget {
public:
    explicit ClUiDropForwarder(Owner* owner) : m_pOwner(owner) {}

    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override
    {
        return IsOwner(wnd) ? m_pOwner->OnDragEnter(data, keyState, point) : DROPEFFECT_NONE;
    }
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override
    {
        return IsOwner(wnd) ? m_pOwner->OnDragOver(data, keyState, point) : DROPEFFECT_NONE;
    }
    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) override
    {
        return IsOwner(wnd) ? m_pOwner->OnDrop(data, effect, point) : FALSE;
    }
    DROPEFFECT OnDropEx(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, DROPEFFECT list, CPoint point) override
    {
        return IsOwner(wnd) ? m_pOwner->OnDropEx(data, effect, list, point) : kDropUseOnDrop;
    }
    void OnDragLeave(CWnd* wnd) override
    {
        if (IsOwner(wnd))
            m_pOwner->OnDragLeave();
    }
    DROPEFFECT OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point) override
    {
        return IsOwner(wnd) ? m_pOwner->OnDragScroll(keyState, point) : DROPEFFECT_NONE;
    }

private:
    bool IsOwner(CWnd* wnd) const
    {
        CWnd* owner = m_pOwner;
        return wnd != nullptr && (wnd == owner || (wnd->m_hWnd != nullptr && wnd->m_hWnd == owner->m_hWnd));
    }

    Owner* m_pOwner;
};
