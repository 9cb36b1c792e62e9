// The configured objects of a folder list: an attribute, a sort and a
// column, each made from one ini section and keeping a handle on it.
//
// A section is reached by reference: a key of the current section whose
// value links to another section. Every operation that follows a
// reference restores the section that was current before it.
//
// Handles: a sort or attribute is named by its address (LONG_PTR); -1 (or
// null where a comment says so) means none. The collections that own the
// objects (folderlistobjs.h) hand the handles out.
//
// Copies duplicate the section handle; an attribute's copy takes its own
// reference on the attribute interface. Destruction closes the section
// handle and releases the interface.
#pragma once

#include "classlib/services/srvinidata.h"
#include "platform/framework/cstring.h"

struct TavAttr;
class ClOrvFolderListObjAttributes;
class ClOrvFolderListObjSorts;

// The "TypeId" and "_Attrib" text a section without the key compares as.
extern const char kOrvNoObjectText[];

// A column's relative width read from text: leading blanks skipped, the
// longest decimal prefix read with a point as the separator whatever the
// locale; a text that gives no finite number >= 0 gives 1.0.
double OrvParseRelativeSize(LPCSTR text);

class ClOrvFolderListObject {
public:
    ClOrvFolderListObject() = default;
    ClOrvFolderListObject(const ClOrvFolderListObject& other);
    ClOrvFolderListObject& operator=(const ClOrvFolderListObject& other);
    virtual ~ClOrvFolderListObject() = default;

    // True when key of ini's current section refers to this object's section.
    virtual BOOL IsAppropriate(ISrvIniData* ini, LPCSTR key);
    // Makes the section key refers to current and keeps it as the object's
    // section; E_FAIL when either step fails.
    HRESULT SetSection(ISrvIniData* ini, LPCSTR key);
    const ClSrvIniSection& GetSection() const { return m_section; }

protected:
    ClSrvIniSection m_section;
};

class ClOrvFolderListObjAttribute : public ClOrvFolderListObject {
public:
    ClOrvFolderListObjAttribute() = default;
    ClOrvFolderListObjAttribute(const ClOrvFolderListObjAttribute& other);
    ClOrvFolderListObjAttribute& operator=(const ClOrvFolderListObjAttribute& other);
    ~ClOrvFolderListObjAttribute() override;

    // The section key refers to has a "TypeId" equal to this attribute's.
    BOOL IsAppropriate(ISrvIniData* ini, LPCSTR key) override;
    // Reads "Name" and "TypeId" of the section key refers to and creates
    // its "CLSID" object as TavAttr; the creation's error when it fails.
    HRESULT Create(ISrvIniData* ini, LPCSTR key);

    TavAttr* GetAttr() const { return m_pAttr; }
    const CString& GetName() const { return m_strName; }
    const CString& GetTypeId() const { return m_strTypeId; }

private:
    TavAttr* m_pAttr = nullptr;  // one reference
    CString m_strName;
    CString m_strTypeId;
};

class ClOrvFolderListObjSort : public ClOrvFolderListObject {
public:
    // The flag bits.
    static constexpr DWORD kAscending = 0x1;  // the direction in force
    static constexpr DWORD kSwitchDir = 0x2;  // the user may reverse it
    static constexpr DWORD kMix = 0x4;        // folders sorted among documents

    // The section key refers to has an "_Attrib" text equal to this sort's.
    BOOL IsAppropriate(ISrvIniData* ini, LPCSTR key) override;
    // Reads the sort section key refers to; its attribute comes from
    // attributes (shared by "TypeId"). E_FAIL without a usable attribute.
    HRESULT Create(ISrvIniData* ini, LPCSTR key, ClOrvFolderListObjAttributes* attributes);

    void SetAscending(BOOL ascending);
    BOOL fAscending() const { return (m_dwFlags & kAscending) != 0; }
    BOOL fSwitchDir() const { return (m_dwFlags & kSwitchDir) != 0; }
    // kMix when set.
    DWORD fMix() const { return m_dwFlags & kMix; }
    LONG_PTR GetAttribute() const { return m_hAttribute; }
    const CString& GetName() const { return m_strName; }

private:
    LONG_PTR m_hAttribute = 0;
    CString m_strName;
    CString m_strAttrib;  // the raw "_Attrib" text
    DWORD m_dwFlags = 0;
};

class ClOrvFolderListObjColumn : public ClOrvFolderListObject {
public:
    // Reads the column section key refers to: its attribute from attributes,
    // its sort from "_Sort" (shared by "_Attrib" text; -1 when it cannot be
    // made) or else the first sort on its attribute. E_FAIL without an
    // attribute.
    HRESULT Create(ISrvIniData* ini, LPCSTR key, ClOrvFolderListObjAttributes* attributes,
                   ClOrvFolderListObjSorts* sorts);

    const CString& GetName() const { return m_strName; }
    double GetRSize() const { return m_dRSize; }
    LONG_PTR GetSortIndex() const { return m_hSort; }
    LONG_PTR GetAttribute() const { return m_hAttribute; }

private:
    LONG_PTR m_hAttribute = 0;
    LONG_PTR m_hSort = -1;
    CString m_strName;
    double m_dRSize = 1.0;
};
