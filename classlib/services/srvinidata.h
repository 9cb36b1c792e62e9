// The configuration interfaces: ISrvIniData, the cursor through which every
// library reads and changes its configuration (a tree of ini files, see
// initree.h), the sink of changed keys, section handles and the guard that
// restores the current section, and the two interfaces of object creation
// that ClIniData also implements (ISrvInitInstance, ISrvGetInterface).
//
// Slots follow IUnknown's three in the order declared here; the two
// SetSection overloads are two slots (16 by key, 17 by handle), in that order.
//
// Results:
// - key texts from GetKeyValue, the path from GetSectionPath and the name
//   array of GetSectionKeys live in process-wide buffers shared by all
//   ClIniData objects: each stays valid only until the next call of the same
//   operation on any object (GUI thread only);
// - section handles returned by GetSection, GetSubSections and
//   OpenSubSection are owned by the interface that filled them (their owner
//   holds a reference); a handle must not outlive the tree;
// - arrays from GetSubSections are made with new[] and freed by the caller
//   with delete[].
#pragma once

#include "platform/com/unknwn.h"
#include "platform/framework/cstring.h"
#include "platform/framework/object.h"

extern const IID IID_ISrvIniData;
extern const IID IID_ISrvIniSink;
extern const IID IID_ISrvInitInstance;
extern const IID IID_ISrvGetInterface;

class ClIniSectionNode;
struct ISrvIniData;

// A counted handle of a section of an ISrvIniData. Copies are made only
// with ISrvIniData::DuplicateSection; the destructor closes the handle
// through its owner (releasing the owner).
class ClSrvIniSection {
public:
    ClSrvIniSection() = default;
    virtual ~ClSrvIniSection();
    ClSrvIniSection(const ClSrvIniSection&) = delete;
    ClSrvIniSection& operator=(const ClSrvIniSection&) = delete;

    ClIniSectionNode* m_pNode = nullptr;  // null: no section
    ISrvIniData* m_pOwner = nullptr;      // counted; null: none
};

// The sink of a key's changes (advised with ISrvIniData::Advise).
struct ISrvIniSink : public IUnknown {
    // Slot 3: the key of the connection cookie now has value. The result is not used.
    STDMETHOD(OnValueChanged)(ULONG_PTR cookie, LPCSTR value) = 0;
};

struct ISrvIniData : public IUnknown {
    // 3: a new ClIniData sharing the file set and home section, standing on
    // this one's current section, with an empty save path; out gets its inner unknown.
    STDMETHOD(Clone)(IUnknown* outer, IUnknown** out) = 0;
    // 4: writes the home section's modified subtree to path (given: it becomes the save path).
    STDMETHOD(Save)(LPCSTR path) = 0;
    // 5: the key's value, or defaultValue (null: "") when the key is missing.
    STDMETHOD(GetKeyValue)(LPCSTR key, LPCSTR* value, LPCSTR defaultValue) = 0;
    // 6: sets (mark: marks modified) or, with create, adds the key; reports the change.
    STDMETHOD(SetKeyValue)(LPCSTR key, LPCSTR value, BOOL mark, BOOL create) = 0;
    // 7: connects sink (not counted) to the key the key finally refers to.
    STDMETHOD(Advise)(LPCSTR key, ISrvIniSink* sink, ULONG_PTR* cookie) = 0;
    // 8
    STDMETHOD(Unadvise)(ULONG_PTR cookie) = 0;
    // 9
    STDMETHOD(HoldSinkEvents)() = 0;
    // 10
    STDMETHOD(ReleaseSinkEvents)() = 0;
    // 11: text with its macros expanded in the scope of the current section.
    STDMETHOD(Substitute)(LPCSTR text, CString* out) = 0;
    // 12: names of the current section's keys that begin with prefix (null: all).
    STDMETHOD(GetSectionKeys)(LPCSTR** names, int* count, LPCSTR prefix) = 0;
    // 13: the section the key's value refers to.
    STDMETHOD(GetSection)(LPCSTR key, ClSrvIniSection* out) = 0;
    // 14: a copy of the current section's handle.
    STDMETHOD(GetCurrentSection)(ClSrvIniSection* out) = 0;
    // 15: the current section's sub-sections as a new[] array of handles.
    STDMETHOD(GetSubSections)(ClSrvIniSection** out, int* count) = 0;
    // 16: the section of that key becomes current.
    STDMETHOD(SetSection)(LPCSTR key) = 0;
    // 17: the given section becomes current.
    STDMETHOD(SetSection)(const ClSrvIniSection* section) = 0;
    // 18: the section at path below the current one becomes current.
    STDMETHOD(SetSubSection)(LPCSTR path) = 0;
    // 19: the key's value as a braced class id.
    STDMETHOD(GetGUID)(LPCSTR key, GUID* out) = 0;
    // 20: creation by class id from a section (see SfcIniCreateInstance below).
    STDMETHOD(CreateInstance)(LPCSTR creationKey, IUnknown* outer, DWORD context, REFIID iid, void** out,
                              LPCSTR sectionKey, LPBYTE data, int length) = 0;
    // 21: creation by run-time class, initialised from a section (see SfcIniNewInstance below).
    STDMETHOD(NewInstance)(const CRuntimeClass* runtimeClass, IUnknown* outer, REFIID iid, void** out,
                           LPCSTR sectionKey, LPBYTE data, int length) = 0;
    // 22: closes target, then copies node and owner (the owner gains a reference).
    STDMETHOD(DuplicateSection)(const ClSrvIniSection* source, ClSrvIniSection* target) = 0;
    // 23: releases and clears the owner; the node stays.
    STDMETHOD(CloseSection)(ClSrvIniSection* section) = 0;
    // 24: 1 when both handles stand on the same section node, else 0.
    STDMETHOD(IsSameSection)(const ClSrvIniSection* a, const ClSrvIniSection* b) = 0;
    // 25: the current section's expanded name and resolved default value
    // (texts of the tree; either out may be null).
    STDMETHOD(GetSectionInfo)(LPCSTR* name, LPCSTR* defaultValue) = 0;
    // 26: the current section's path from its file's top level, joined with "\".
    STDMETHOD(GetSectionPath)(LPCSTR* path) = 0;
    // 27: 1 when the section at path existed, 0 when it was made, E_FAIL otherwise.
    STDMETHOD(OpenSubSection)(LPCSTR path, LPCSTR defaultValue, ClSrvIniSection* out) = 0;
    // 28: 1 when the key exists (unchanged), 0 when it was added, E_FAIL otherwise.
    STDMETHOD(AddKey)(LPCSTR key, LPCSTR value) = 0;
    // 29: the home section becomes current.
    STDMETHOD(ResetSection)() = 0;
};

// Restores the section that was current when the guard was made, at the
// end of the block. Inline on purpose: every user compiles its own copy.
class IniSectionGuard {
public:
    explicit IniSectionGuard(ISrvIniData* ini) : m_pIni(ini)
    {
        if (m_pIni)
            m_pIni->GetCurrentSection(&m_section);
    }
    ~IniSectionGuard()
    {
        if (m_pIni) {
            m_pIni->SetSection(&m_section);
            m_pIni->CloseSection(&m_section);
        }
    }
    IniSectionGuard(const IniSectionGuard&) = delete;
    IniSectionGuard& operator=(const IniSectionGuard&) = delete;

private:
    ISrvIniData* m_pIni;
    ClSrvIniSection m_section;
};

// Initialisation of a newly made object before its creator's interface is
// asked. What data means is the implementing class's: ClIniData takes its
// init text (NUL-terminated, length ignored).
struct ISrvInitInstance : public IUnknown {
    STDMETHOD(Init)(LPBYTE data, int length) = 0;  // slot 3
};

// Creation of the object configured for an interface id in the current
// section (implemented by ClIniData).
struct ISrvGetInterface : public IUnknown {
    STDMETHOD(GetInterface)(REFIID iid, void** out, LPBYTE data, int length,
                            const CRuntimeClass* runtimeClass) = 0;  // slot 3
};

// The bodies of ClIniData's creation members (ISrvIniData slots 20 and 21,
// ISrvGetInterface). They work on ini only through its interface and are
// defined with object creation (sfccreate.cc), not with the tree.
HRESULT SfcIniCreateInstance(ISrvIniData* ini, LPCSTR creationKey, IUnknown* outer, DWORD context, REFIID iid,
                             void** out, LPCSTR sectionKey, LPBYTE data, int length);
HRESULT SfcIniNewInstance(ISrvIniData* ini, const CRuntimeClass* runtimeClass, IUnknown* outer, REFIID iid,
                          void** out, LPCSTR sectionKey, LPBYTE data, int length);
HRESULT SfcIniGetInterface(ISrvIniData* ini, REFIID iid, void** out, LPBYTE data, int length,
                           const CRuntimeClass* runtimeClass);
