// ClIniData: the configuration service, a cursor on an ini tree.
//
// A command target with dynamic creation ("ClIniData") and aggregation. Its
// interface map answers ISrvInitInstance (Init takes the init text),
// ISrvIniData and ISrvGetInterface; the public members below are the
// bodies of ISrvIniData's slots.
//
// Init text: "Section,File,SecondFile,List", each field trimmed; missing
// fields are empty. The tree is built from File, SecondFile (the save path)
// and List (initree.h, inifileset.h); Section, a path from the top of the
// tree, becomes the home and the current section.
//
// Ownership: the object holds one reference to its file set, shared with
// its clones. The current and home sections are plain node pointers into
// that set (a counted handle on oneself would keep the object alive).
// Handles given out hold a reference to this object's ISrvIniData.
//
// Without a loaded tree (before Init, after a failed Init or a failed
// restore with nothing loaded before) every operation that needs a section
// answers E_UNEXPECTED and leaves its out arguments empty.
//
// Sinks: changes of a key go to the connections of the key it finally links
// to, newest connection first, or wait in the pending list while events are
// held. GUI thread only, like the process-wide result buffers.
//
// The archive form (Serialize) is in iniarchive.cc.
#pragma once

#include <vector>

#include "classlib/services/inifileset.h"
#include "classlib/services/srvinidata.h"
#include "platform/framework/cmdtarget.h"

class ClIniData : public CCmdTarget {
    DECLARE_DYNCREATE(ClIniData)

public:
    ClIniData();
    ~ClIniData() override;

    // Writes or restores the loaded tree (iniarchive.h).
    void Serialize(CArchive& ar) override;

    HRESULT Init(LPCSTR initText);

    HRESULT Clone(IUnknown* outer, IUnknown** out);
    HRESULT Save(LPCSTR path);
    HRESULT GetKeyValue(LPCSTR key, LPCSTR* value, LPCSTR defaultValue);
    HRESULT SetKeyValue(LPCSTR key, LPCSTR value, BOOL mark, BOOL create);
    HRESULT Advise(LPCSTR key, ISrvIniSink* sink, ULONG_PTR* cookie);
    HRESULT Unadvise(ULONG_PTR cookie);
    HRESULT HoldSinkEvents();
    HRESULT ReleaseSinkEvents();
    HRESULT Substitute(LPCSTR text, CString* out);
    HRESULT GetSectionKeys(LPCSTR** names, int* count, LPCSTR prefix);
    HRESULT GetSection(LPCSTR key, ClSrvIniSection* out);
    HRESULT GetCurrentSection(ClSrvIniSection* out);
    HRESULT GetSubSections(ClSrvIniSection** out, int* count);
    HRESULT SetSection(LPCSTR key);
    HRESULT SetSection(const ClSrvIniSection* section);
    HRESULT SetSubSection(LPCSTR path);
    HRESULT GetGUID(LPCSTR key, GUID* out);
    HRESULT CreateInstance(LPCSTR creationKey, IUnknown* outer, DWORD context, REFIID iid, void** out,
                           LPCSTR sectionKey, LPBYTE data, int length);
    HRESULT NewInstance(const CRuntimeClass* runtimeClass, IUnknown* outer, REFIID iid, void** out,
                        LPCSTR sectionKey, LPBYTE data, int length);
    HRESULT GetInterface(REFIID iid, void** out, LPBYTE data, int length, const CRuntimeClass* runtimeClass);
    HRESULT DuplicateSection(const ClSrvIniSection* source, ClSrvIniSection* target);
    HRESULT CloseSection(ClSrvIniSection* section);
    HRESULT IsSameSection(const ClSrvIniSection* a, const ClSrvIniSection* b);
    HRESULT GetSectionInfo(LPCSTR* name, LPCSTR* defaultValue);
    HRESULT GetSectionPath(LPCSTR* path);
    HRESULT OpenSubSection(LPCSTR path, LPCSTR defaultValue, ClSrvIniSection* out);
    HRESULT AddKey(LPCSTR key, LPCSTR value);
    HRESULT ResetSection();

    // This object's ISrvIniData (no new reference).
    ISrvIniData* GetIniData() { return &m_xIniData; }
    ClIniFileSet* GetFileSet() const { return m_pFileSet; }
    ClIniSectionNode* GetHomeNode() const { return m_pHome; }
    ClIniSectionNode* GetCurrentNode() const { return m_pCurrent; }
    // Takes over set (its reference) with home and current sections,
    // releasing the previous set.
    void Attach(ClIniFileSet* set, ClIniSectionNode* home, ClIniSectionNode* current);

    // Set by the constructor and by a successful restore from the archive.
    BOOL m_bValid = TRUE;

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    BEGIN_INTERFACE_PART(IniData, ISrvIniData)
        STDMETHOD(Clone)(IUnknown* outer, IUnknown** out) override;
        STDMETHOD(Save)(LPCSTR path) override;
        STDMETHOD(GetKeyValue)(LPCSTR key, LPCSTR* value, LPCSTR defaultValue) override;
        STDMETHOD(SetKeyValue)(LPCSTR key, LPCSTR value, BOOL mark, BOOL create) override;
        STDMETHOD(Advise)(LPCSTR key, ISrvIniSink* sink, ULONG_PTR* cookie) override;
        STDMETHOD(Unadvise)(ULONG_PTR cookie) override;
        STDMETHOD(HoldSinkEvents)() override;
        STDMETHOD(ReleaseSinkEvents)() override;
        STDMETHOD(Substitute)(LPCSTR text, CString* out) override;
        STDMETHOD(GetSectionKeys)(LPCSTR** names, int* count, LPCSTR prefix) override;
        STDMETHOD(GetSection)(LPCSTR key, ClSrvIniSection* out) override;
        STDMETHOD(GetCurrentSection)(ClSrvIniSection* out) override;
        STDMETHOD(GetSubSections)(ClSrvIniSection** out, int* count) override;
        STDMETHOD(SetSection)(LPCSTR key) override;
        STDMETHOD(SetSection)(const ClSrvIniSection* section) override;
        STDMETHOD(SetSubSection)(LPCSTR path) override;
        STDMETHOD(GetGUID)(LPCSTR key, GUID* out) override;
        STDMETHOD(CreateInstance)(LPCSTR creationKey, IUnknown* outer, DWORD context, REFIID iid, void** out,
                                  LPCSTR sectionKey, LPBYTE data, int length) override;
        STDMETHOD(NewInstance)(const CRuntimeClass* runtimeClass, IUnknown* outer, REFIID iid, void** out,
                               LPCSTR sectionKey, LPBYTE data, int length) override;
        STDMETHOD(DuplicateSection)(const ClSrvIniSection* source, ClSrvIniSection* target) override;
        STDMETHOD(CloseSection)(ClSrvIniSection* section) override;
        STDMETHOD(IsSameSection)(const ClSrvIniSection* a, const ClSrvIniSection* b) override;
        STDMETHOD(GetSectionInfo)(LPCSTR* name, LPCSTR* defaultValue) override;
        STDMETHOD(GetSectionPath)(LPCSTR* path) override;
        STDMETHOD(OpenSubSection)(LPCSTR path, LPCSTR defaultValue, ClSrvIniSection* out) override;
        STDMETHOD(AddKey)(LPCSTR key, LPCSTR value) override;
        STDMETHOD(ResetSection)() override;
    END_INTERFACE_PART(IniData)

    BEGIN_INTERFACE_PART(GetInterfaceObj, ISrvGetInterface)
        STDMETHOD(GetInterface)(REFIID iid, void** out, LPBYTE data, int length,
                                const CRuntimeClass* runtimeClass) override;
    END_INTERFACE_PART(GetInterfaceObj)

    DECLARE_INTERFACE_MAP()

private:
    bool HasTree() const { return m_pCurrent != nullptr; }
    // Fills a handle on node owned by this object's interface.
    void SetHandle(ClSrvIniSection* handle, ClIniSectionNode* node);
    void ReportChange(ClIniKeyNode* key);
    static void Fire(ClIniKeyNode* key);

    CString m_strSavePath;
    ClIniFileSet* m_pFileSet = nullptr;
    ClIniSectionNode* m_pCurrent = nullptr;
    ClIniSectionNode* m_pHome = nullptr;
    std::vector<ClIniKeyNode*> m_pending;
    int m_nHold = 0;
};
