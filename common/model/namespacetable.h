// ClNameSpaceTable: the process-wide map from a name-space name to the COM
// object that serves the files of that name space (a base's file storage,
// the storage master's own). An object address names it in place of a base
// GUID; whoever serves the address looks the name up here.
//
// Names compare case-sensitively ('Abc' and 'abc' are two names) and hash
// with the class library's string hash over 101 buckets. Each entry holds
// one reference to its object: taken when the entry is made or its object
// replaced, given up when the entry goes or the table is destroyed. The
// table drops its entry before releasing the object, so an object that
// unregisters itself (or others) from its destructor finds the table
// consistent.
//
// No lock: the table is used on the GUI thread only.
#pragma once

#include "platform/com/unknwn.h"
#include "platform/framework/cmap.h"
#include "platform/framework/cstring.h"

class ClNameSpaceTable : public CMap<CString, LPCSTR, IUnknown*, IUnknown*> {
    DECLARE_DYNAMIC(ClNameSpaceTable)

public:
    static constexpr UINT kBuckets = 101;

    ClNameSpaceTable();
    // Releases the object of every entry.
    ~ClNameSpaceTable() override;

    ClNameSpaceTable(const ClNameSpaceTable&) = delete;
    ClNameSpaceTable& operator=(const ClNameSpaceTable&) = delete;

    // Enters object under name with a new reference. An existing name gives
    // E_FAIL without replace; with it, the old object is released and
    // replaced. 0 on success; E_INVALIDARG for a null name or object.
    HRESULT Register(LPCSTR name, IUnknown* object, int replace);
    // Removes the entry and releases its object; E_FAIL for an unknown name.
    HRESULT UnRegister(LPCSTR name);
    // *out = the object with a new reference, or null and E_FAIL for an
    // unknown name; E_POINTER for a null out.
    HRESULT Get(LPCSTR name, IUnknown** out);
};

// The process's table, alive while OrvCom is loaded.
extern ClNameSpaceTable OvcNameSpaceTable;
