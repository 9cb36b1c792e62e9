// ClOrvWndGuiObj: ISrvGuiObj of a GUI object that is itself one window (the
// comment pane, the form view), kept as the object's member m_xGuiObj and
// entered in its interface map with INTERFACE_PART. Its references are the
// owner's.
//
// T supplies CreateViews(CREATESTRUCT*) -> void*, OnIdle(LONG),
// InitialUpdate(BYTE*, int) and Update(SFC_GUIUPDATE*, UINT). CreateGui
// answers CreateViews; DestroyGui destroys the window (the object stays,
// until its last release) and answers 1; SetFocus gives the window the
// focus; activation does nothing; commands take the window's own routing;
// no message is translated.
#pragma once

#include "classlib/ui/srvguiobj.h"

template <class T>
class ClOrvWndGuiObj : public ISrvGuiObj {
public:
    explicit ClOrvWndGuiObj(T* owner) : m_pOwner(owner) {}
    ClOrvWndGuiObj(const ClOrvWndGuiObj&) = delete;
    ClOrvWndGuiObj& operator=(const ClOrvWndGuiObj&) = delete;

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override { return m_pOwner->ExternalQueryInterface(&iid, out); }
    STDMETHOD_(ULONG, AddRef)() override { return m_pOwner->ExternalAddRef(); }
    STDMETHOD_(ULONG, Release)() override { return m_pOwner->ExternalRelease(); }

    STDMETHOD_(HWND, CreateGui)(CREATESTRUCT* cs) override
    {
        return cs ? static_cast<HWND>(m_pOwner->CreateViews(cs)) : nullptr;
    }
    STDMETHOD_(BOOL, DestroyGui)(CWnd*) override
    {
        if (m_pOwner->GetSafeHwnd())
            m_pOwner->DestroyWindow();
        return TRUE;
    }
    STDMETHOD_(void, SetFocus)(HWND) override { m_pOwner->CWnd::SetFocus(); }
    STDMETHOD_(void, OnActivate)() override {}
    STDMETHOD_(void, OnDeactivate)() override {}
    STDMETHOD_(BOOL, OnIdle)(LONG count) override { return m_pOwner->OnIdle(count); }
    STDMETHOD_(LONG, InitialUpdate)(BYTE* data, LONG length) override
    {
        return m_pOwner->InitialUpdate(data, static_cast<int>(length));
    }
    STDMETHOD_(LONG, OnUpdate)(SFC_GUIUPDATE* update, UINT size) override { return m_pOwner->Update(update, size); }
    STDMETHOD_(BOOL, OnCmdMsg)(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info, HWND) override
    {
        return m_pOwner->OnCmdMsg(id, code, extra, info);
    }
    STDMETHOD_(BOOL, PreTranslateMessage)(MSG*, HWND) override { return FALSE; }

private:
    T* m_pOwner;
};
