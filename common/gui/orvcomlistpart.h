// ClOrvComListPart: the OrvIComList part of a list GUI object, declared
// inside the object's class with DECLARE_COMLIST_PART as its member
// m_xComList and entered in its interface map with INTERFACE_PART(theClass,
// IID_OrvIComList, ComList). Its references are the owner's; each slot
// switches to the library's module state and calls the owner's member
// named for it with the slot's own arguments and answer:
//
//   Navigate -> Navigate                   GetDataObject -> ComListGetDataObject
//   GetCurParam -> GetCurParam             GetCopyPaste -> ComListGetCopyPaste
//   EditLabel -> ComListEditLabel          GetFocusedItem -> ComListGetFocusedItem
//   SetSortIndex -> ComListSetSortIndex    SetMode -> ComListSetMode
//   HasSelection -> ComListHasSelection    GetSelectedItems -> ComListGetSelectedItems
//
// A list's own Navigate and GetCurParam already answer as the interface
// asks, so they are called as they are; the owner defines the other eight
// members, and orvcomlistiface.h says what each slot owes.
#pragma once

#include "common/gui/orvcomlistiface.h"
#include "platform/framework/olelock.h"

template <class T>
class ClOrvComListPart final : public OrvIComList {
public:
    explicit ClOrvComListPart(T* owner) : m_pOwner(owner) {}
    ClOrvComListPart(const ClOrvComListPart&) = delete;
    ClOrvComListPart& operator=(const ClOrvComListPart&) = delete;

    STDMETHOD(QueryInterface)(REFIID iid, void** object) override
    {
        return m_pOwner->ExternalQueryInterface(&iid, object);
    }
    STDMETHOD_(ULONG, AddRef)() override { return m_pOwner->ExternalAddRef(); }
    STDMETHOD_(ULONG, Release)() override { return m_pOwner->ExternalRelease(); }

    STDMETHOD(Navigate)(ClOrvListParam* param) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return m_pOwner->Navigate(param);
    }
    STDMETHOD(GetCurParam)(ClOrvListParam* param) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return m_pOwner->GetCurParam(param);
    }
    STDMETHOD(EditLabel)(int item) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return m_pOwner->ComListEditLabel(item);
    }
    STDMETHOD(SetSortIndex)(LONG_PTR handle, BOOL ascending) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return m_pOwner->ComListSetSortIndex(handle, ascending);
    }
    STDMETHOD_(BOOL, HasSelection)() override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return m_pOwner->ComListHasSelection();
    }
    STDMETHOD(GetDataObject)(IUnknown** out) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return m_pOwner->ComListGetDataObject(out);
    }
    STDMETHOD(GetCopyPaste)(OrvCopyPaste** out) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return m_pOwner->ComListGetCopyPaste(out);
    }
    STDMETHOD_(int, GetFocusedItem)() override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return m_pOwner->ComListGetFocusedItem();
    }
    STDMETHOD_(DWORD, SetMode)(DWORD mask, DWORD bits) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return m_pOwner->ComListSetMode(mask, bits);
    }
    STDMETHOD_(int, GetSelectedItems)(int** out) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return m_pOwner->ComListGetSelectedItems(out);
    }

private:
    T* m_pOwner;
};

// Inside theClass: its OrvIComList part m_xComList and the eight members
// the part calls besides Navigate and GetCurParam, which theClass defines. The access in force where it stands
// applies to them; the part reaches them as a friend.
#define DECLARE_COMLIST_PART(theClass)                                       \
    friend class ClOrvComListPart<theClass>;                                  \
    ClOrvComListPart<theClass> m_xComList{this};                              \
    HRESULT ComListEditLabel(int item);                                       \
    HRESULT ComListSetSortIndex(LONG_PTR handle, BOOL ascending);             \
    BOOL ComListHasSelection();                                               \
    HRESULT ComListGetDataObject(IUnknown** out);                             \
    HRESULT ComListGetCopyPaste(OrvCopyPaste** out);                          \
    int ComListGetFocusedItem();                                              \
    DWORD ComListSetMode(DWORD mask, DWORD bits);                             \
    int ComListGetSelectedItems(int** out);
