// ClSrvGuiObjPart: the ISrvGuiObj part of a GUI object, declared inside the
// object's class with DECLARE_GUIOBJ_PART as its member m_xGuiObj and
// entered in its interface map with INTERFACE_PART(theClass,
// IID_ISrvGuiObj, GuiObj). Its references are the owner's; each slot
// switches to the library's module state and calls the owner's member of
// that meaning with the slot's own arguments and answer:
//
//   CreateGui -> GuiCreate          OnIdle -> GuiIdle
//   DestroyGui -> GuiDestroy        InitialUpdate -> GuiInitialUpdate
//   SetFocus -> GuiSetFocus         OnUpdate -> GuiUpdate
//   OnActivate -> GuiActivate       OnCmdMsg -> GuiCmdMsg
//   OnDeactivate -> GuiDeactivate   PreTranslateMessage -> GuiPreTranslate
//
// The owner defines those ten members; srvguiobj.h says what each owes.
#pragma once

#include "classlib/ui/srvguiobj.h"
#include "platform/framework/olelock.h"

template <class T>
class ClSrvGuiObjPart final : public ISrvGuiObj {
public:
    explicit ClSrvGuiObjPart(T* owner) : m_pOwner(owner) {}
    ClSrvGuiObjPart(const ClSrvGuiObjPart&) = delete;
    ClSrvGuiObjPart& operator=(const ClSrvGuiObjPart&) = delete;

    STDMETHOD(QueryInterface)(REFIID iid, void** object) override
    {
        return m_pOwner->ExternalQueryInterface(&iid, object);
    }
    STDMETHOD_(ULONG, AddRef)() override { return m_pOwner->ExternalAddRef(); }
    STDMETHOD_(ULONG, Release)() override { return m_pOwner->ExternalRelease(); }

    STDMETHOD_(HWND, CreateGui)(CREATESTRUCT* cs) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return m_pOwner->GuiCreate(cs);
    }
    STDMETHOD_(BOOL, DestroyGui)(CWnd* windowOrView) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return m_pOwner->GuiDestroy(windowOrView);
    }
    STDMETHOD_(void, SetFocus)(HWND gui) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        m_pOwner->GuiSetFocus(gui);
    }
    STDMETHOD_(void, OnActivate)() override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        m_pOwner->GuiActivate();
    }
    STDMETHOD_(void, OnDeactivate)() override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        m_pOwner->GuiDeactivate();
    }
    STDMETHOD_(BOOL, OnIdle)(LONG count) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return m_pOwner->GuiIdle(count);
    }
    STDMETHOD_(LONG, InitialUpdate)(BYTE* data, LONG length) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return m_pOwner->GuiInitialUpdate(data, length);
    }
    STDMETHOD_(LONG, OnUpdate)(SFC_GUIUPDATE* update, UINT size) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return m_pOwner->GuiUpdate(update, size);
    }
    STDMETHOD_(BOOL, OnCmdMsg)(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info, HWND gui) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return m_pOwner->GuiCmdMsg(id, code, extra, info, gui);
    }
    STDMETHOD_(BOOL, PreTranslateMessage)(MSG* msg, HWND gui) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return m_pOwner->GuiPreTranslate(msg, gui);
    }

private:
    T* m_pOwner;
};

// Inside theClass: its ISrvGuiObj part m_xGuiObj and the ten members the
// part calls, which theClass defines. The access in force where it stands
// applies to them; the part reaches them as a friend.
#define DECLARE_GUIOBJ_PART(theClass)                                                      \
    friend class ClSrvGuiObjPart<theClass>;                                                 \
    ClSrvGuiObjPart<theClass> m_xGuiObj{this};                                              \
    HWND GuiCreate(CREATESTRUCT* cs);                                                       \
    BOOL GuiDestroy(CWnd* windowOrView);                                                    \
    void GuiSetFocus(HWND gui);                                                             \
    void GuiActivate();                                                                     \
    void GuiDeactivate();                                                                   \
    BOOL GuiIdle(LONG count);                                                               \
    LONG GuiInitialUpdate(BYTE* data, LONG length);                                         \
    LONG GuiUpdate(SFC_GUIUPDATE* update, UINT size);                                       \
    BOOL GuiCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info, HWND gui);     \
    BOOL GuiPreTranslate(MSG* msg, HWND gui);
