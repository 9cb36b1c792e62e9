// ClOrvParam: a navigation parameter, an object address bound to a base of
// the storage master and carrying what a view needs beyond the address.
//
// Binding goes both ways under a mask of parts: UpdateParam binds the parts
// of an address into the parameter, UpdateUrl writes the bound parts back
// into an address. Bit 0x1 is always the base; the other bits belong to the
// derived parameters (document, pilot) and name the same bit in the flags.
// A part is bound once: UpdateParam skips what the flags already mark.
//
// Ownership: the base entry and the storage master are not owned (the master
// outlives every parameter); the attached object is held with one reference.
//
// Paths handed to the file storages by GetStream come from addresses that
// users type or follow: a path that is absolute or climbs out of the storage
// after its dots are collapsed is refused like a missing entry.
#pragma once

#include "common/model/orvurl.h"
#include "platform/com/objidl.h"

struct ISrvIniData;
class ClSrvIniSection;
class ClNfStorageMaster;
class ClNfDataBase;

class ClOrvParam : public ClOrvURL {
    DECLARE_DYNCREATE(ClOrvParam)

public:
    // Bit of the flags and of the masks: the base has been looked up.
    static constexpr DWORD kBaseBound = 0x1;
    static constexpr DWORD kAllParts = 0xFFFFFFFFu;

    ClOrvParam();
    ClOrvParam(const ClOrvParam& other);
    ~ClOrvParam() override;

    using ClOrvURL::Parse;
    using ClOrvURL::Decode;

    virtual ClOrvParam& operator=(const ClOrvParam& other);
    // A new object of the same class, copied whole; null when out of memory.
    virtual ClOrvParam* Duplicate() const;
    // Parses the text lower-cased, binds the base when no ini data is given,
    // expands the ini macros of every part (with the given ini data, else
    // GetIni) in the given section. 1, or 0 at the first step that fails.
    virtual int Parse(LPCSTR text, ISrvIniData* ini, ClSrvIniSection* section);
    // Binds the base (mask bit 0x1) of the address (null: this). 1, or 0 when
    // there is no storage master or the base cannot be opened.
    virtual int UpdateParam(ClOrvURL* url, DWORD mask);
    // Writes the base's GUID (mask bit 0x1) and, into an empty object path,
    // the object prefix. Always 1.
    virtual int UpdateUrl(ClOrvURL* url, DWORD mask);
    // 1 when the address's (null: this) object path and the object prefix
    // agree, ignoring case, over the length of the shorter one.
    virtual int IsCurObjParam(const ClOrvURL* url) const;
    // Opens the path as a stream from the base's file storages. 1 (out may
    // stay null when no storage has the entry), or 0.
    virtual int GetStream(IStream** out, CString* storageName);

    // URL-decodes the six parts of the address (null: this) in place; all but
    // the query lower-cased. 1, or 0 at the first part that fails.
    int Decode(ClOrvURL* url);

    // Expands the ini macros of text into out, in section when given. The
    // ini data's current section is restored. 1, or 0 on any failure.
    static int Substitute(LPCSTR text, CString* out, ISrvIniData* ini, ClSrvIniSection* section);
    // The static Substitute on protocol, name space, object path, path, anchor
    // and query of the address (null: this), with ini (null: GetIni).
    int Substitute(ClOrvURL* url, ISrvIniData* ini, ClSrvIniSection* section);

    // The path as the file storages get it: a document path as it is, a file
    // path with its dots collapsed. 0 (out unchanged) for an empty path, an
    // absolute one, or one that still climbs out of the storage.
    static int GetStoragePath(LPCSTR path, CString* out);
    // The rule for every file path that comes from outside and names
    // something below a root: its dots collapsed into out. 0 (out
    // unchanged) for an empty path, one that starts at a separator, one
    // with a drive (any ':'), or one that still climbs out of its root.
    static int CollapseRelativePath(LPCSTR path, CString* out);

    // The object path (null: own) after the prefix (null: the object prefix);
    // the path itself for an empty prefix; null when it does not begin with it.
    LPCSTR GetObjPathTail(LPCSTR objPath = nullptr, LPCSTR prefix = nullptr) const;

    // The bound base's ini data, else the storage master's, else null; no
    // reference added.
    ISrvIniData* GetIni() const;
    // The bound base's ini section, or null without a base.
    ClSrvIniSection* GetDbSection() const;

    static ClNfStorageMaster* GetSMaster() { return m_pSMaster; }
    static void SetSMaster(ClNfStorageMaster* master) { m_pSMaster = master; }

    // Replaces the attached object (a new reference is taken; null releases).
    void SetObj(IUnknown* object);
    IUnknown* GetObj() const { return m_pObj; }

    // The fields in their published order; the attached object is reached
    // through SetObj and GetObj so that its reference stays counted.
    DWORD m_dwParamFlags = 0;
    ClNfDataBase* m_pDb = nullptr;
    CString m_strObjPrefix;
    CString m_strObjName;

private:
    IUnknown* m_pObj = nullptr;

public:
    LONG m_lUserValue = 0;

    static ClNfStorageMaster* m_pSMaster;

protected:
    // Copies flags, base, object prefix, object name and user value, and the
    // other's attached object when it holds one. 1.
    int _Copy(const ClOrvParam& other);
};
