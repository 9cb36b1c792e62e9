// ISrvEnum and ClSfcEnum: a collection of COM objects, each with a GUID
// beside it, with an optional parent object, bound to the configuration
// section it was made on.
//
// ClSfcEnum is created by run-time class and initialised through
// ISrvInitInstance with the ISrvIniData standing on its section (object
// creation); its builder then fills it with Add and SetParent. Add and
// SetParent take over the caller's reference; everything handed out
// carries a new one. The GUIDs are kept beside the items; nothing reads
// them back through the interface.
//
// The enumerator holds the library's OLE lock while it lives.
#pragma once

#include <vector>

#include "classlib/services/srvinidata.h"
#include "platform/framework/cmdtarget.h"

extern const IID IID_ISrvEnum;

struct ISrvEnum : public IUnknown {
    // 3: the number of items.
    STDMETHOD_(int, GetCount)() = 0;
    // 4: the first item, in order, that answers iid (with a new reference);
    // E_FAIL and a null out when none does.
    STDMETHOD(QueryItems)(REFIID iid, void** out) = 0;
    // 5: the item at index with a new reference; E_FAIL for an index outside
    // 0 to count - 1 or a null item.
    STDMETHOD(GetItem)(int index, IUnknown** out) = 0;
    // 6: the parent with a new reference, null when there is none; S_OK.
    STDMETHOD(GetParent)(IUnknown** out) = 0;
    // 7: appends item (its reference taken over) and its GUID; S_OK.
    STDMETHOD(Add)(const GUID* id, IUnknown* item) = 0;
    // 8: parent (its reference taken over) replaces the parent; S_OK.
    STDMETHOD(SetParent)(IUnknown* parent) = 0;
    // 9: the configuration with a new reference (null when none) and, when
    // section is given, a copy of the enumerator's section in it; E_POINTER
    // without out.
    STDMETHOD(GetIniData)(ISrvIniData** out, ClSrvIniSection* section) = 0;
};

class ClSfcEnum : public CCmdTarget {
    DECLARE_DYNCREATE(ClSfcEnum)

public:
    ClSfcEnum();
    ~ClSfcEnum() override;

    // The GUID stored beside the item at index, or null outside the items.
    const GUID* TestGetIdentifier(int index) const;

protected:
    // Releases the parent and every item and clears both arrays.
    void Reset();

    HRESULT Init(ISrvIniData* ini);
    HRESULT QueryItems(REFIID iid, void** out);
    HRESULT GetItem(int index, IUnknown** out);
    HRESULT GetParent(IUnknown** out);
    HRESULT Add(const GUID* id, IUnknown* item);
    HRESULT SetParent(IUnknown* parent);
    HRESULT GetIniData(ISrvIniData** out, ClSrvIniSection* section);

    ISrvIniData* m_pIniData = nullptr;  // one reference, or null
    ClSrvIniSection m_section;          // the section current at Init
    IUnknown* m_pParent = nullptr;      // one reference, or null
    std::vector<IUnknown*> m_items;     // one reference each
    std::vector<GUID> m_identifiers;    // one per item, same order

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    BEGIN_INTERFACE_PART(Enum, ISrvEnum)
        STDMETHOD_(int, GetCount)() override;
        STDMETHOD(QueryItems)(REFIID iid, void** out) override;
        STDMETHOD(GetItem)(int index, IUnknown** out) override;
        STDMETHOD(GetParent)(IUnknown** out) override;
        STDMETHOD(Add)(const GUID* id, IUnknown* item) override;
        STDMETHOD(SetParent)(IUnknown* parent) override;
        STDMETHOD(GetIniData)(ISrvIniData** out, ClSrvIniSection* section) override;
    END_INTERFACE_PART(Enum)

    DECLARE_INTERFACE_MAP()
};
