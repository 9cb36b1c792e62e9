// ClNfIniAccess: the base of every entry of the storage master (storages,
// bases, search attributes and the master itself). An entry reads its own
// section of the configuration through the ini data it holds.
//
// Fields after those of Q4BaseObj, in order (other deliverables read them):
// the invalid marker (0, or -1 for a master whose configuration was not
// loaded), the instance number (from a process-wide counter that starts at
// 1), the ini data (one reference, null until Init) and the entry's own
// section (a duplicate it owns).
#pragma once

#include "classlib/services/srvinidata.h"
#include "common/model/q4baseobj.h"

class CArchive;

class ClNfIniAccess : public Q4BaseObj {
public:
    ClNfIniAccess();
    ~ClNfIniAccess() override;

    virtual void UnSerialize(CArchive& ar);
    void Serialize(CArchive& ar) override;
    // Duplicates section, takes ini with a reference and names the entry
    // after its "Name" key (empty when missing). Returns 1.
    virtual int Init(ClSrvIniSection* section, ISrvIniData* ini);

    int IsValid() const { return m_nInvalid == 0 ? 1 : 0; }
    ISrvIniData* GetIni() const { return m_pIni; }
    // out becomes a duplicate of the own section (left empty when the
    // section has no ini data).
    void GetIniSection(ClSrvIniSection* out) const;
    // Reads key from the own section, the caller's section kept current.
    HRESULT GetKeyValue(LPCSTR key, LPCSTR* value, LPCSTR defaultValue);
    // The object that the own section (or, when keys beginning with
    // subSection exist, the section that the key subSection refers to)
    // describes, asked for iid.
    HRESULT GetInterface(REFIID iid, void** out, const CRuntimeClass* runtimeClass, LPCSTR subSection);

    // Replaces the held ini data (the new one gains a reference).
    void SetIni(ISrvIniData* ini);
    // Makes the own section current; its failure.
    HRESULT SelectOwnSection();

    LONG m_nInvalid = 0;
    LONG m_nInstance;
    ISrvIniData* m_pIni = nullptr;
    ClSrvIniSection m_section;
};
