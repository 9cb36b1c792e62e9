// CAccMultyDB: the engine's entry point for whole document bases. Open
// reads a base's keys from its configuration section, checks that its
// files are reachable (asking for the disc where the base lies on one),
// reads the base definition, opens the attributes store and every
// reference book the definition lists, each at the path its key names,
// and keeps the base in a list keyed by its id ("DBID"). The most recently
// opened base is the current one: every access operation works on it.
//
// Bases opened for editing whose stores are missing get working copies of
// their empty templates ("...Empty" keys), each in a new private folder
// inside the run's temporary folder ("<TmpDir>").
//
// The I/O-error callback of the record database sees a 32-bit open
// parameter: each base's volume label and title are registered as a
// medium (common/model/nfiomedium.h) while the base is open, and that
// number is the parameter of all its stores.
//
// A failed Open writes "Open DB failed, stage S, path: "P"" to the debug
// output (stderr and the debug window), S naming the failing step (see
// accmultydbopen.cc), and leaves the list as it was.
//
// Every operation clears the error chain first, except CreateInstance,
// AddRef, Release, Init, pGetAccAttr, GetAnchorAttrId and Close. With no
// base open the access operations answer E_FAIL, none or the empty id.
//
// Lifetime: reference counted; made holding one reference, the last
// Release destroys it with every base still open. The attributes stores
// in the list belong to this object; hGetAccAttr and hGetAccFldr hand out
// a store with one more reference for the caller to Release. The
// configuration given to Open is kept without a reference. GUI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/model/docid.h"
#include "contracts/baseparam.h"
#include "platform/com/guid.h"
#include "platform/win/hresult.h"

class ACCESS_DOC_ATTRIBUTES;
class ACCESS_DOC_BASE;
class ACCESS_FOLDER;
class ClAttribBase;
class ClRefBookInfo;
struct ISrvIniData;

// Flags of Open.
enum : uint32_t {
    ACC_MULTY_MORPH_ONLY = 1,  // of the reference books, only the word index
    ACC_MULTY_NO_MORPH = 2,    // every reference book but the word index
};

class CAccMultyDB {
public:
    // A new object holding one reference; null when memory runs out.
    static CAccMultyDB* CreateInstance();
    CAccMultyDB();
    CAccMultyDB(const CAccMultyDB&) = delete;
    CAccMultyDB& operator=(const CAccMultyDB&) = delete;

    int32_t AddRef() { return ++m_refCount; }
    // The new count; at 0 or below the object is destroyed.
    int32_t Release();
    // Marks the object initialised; the configuration is not used.
    HRESULT Init(ISrvIniData* ini);

    // Opens the base whose section ini stands on (flags above): S_OK, or
    // E_FAIL with the stage line written. A base already open only has
    // its anchor attribute read again.
    HRESULT Open(ISrvIniData* ini, uint32_t flags);
    // Closes the base named by the section's "DBID": S_OK also when it is
    // not open; E_FAIL when the id is unreadable, or the close failed or
    // left the error chain non-empty.
    HRESULT Close(ISrvIniData* ini);

    // The current base's flush or undo of all its stores.
    HRESULT DbFlush();
    HRESULT DbUndo();
    // The current, open attributes store with one more reference.
    HRESULT hGetAccAttr(ACCESS_DOC_ATTRIBUTES** out);
    // The open reference book of the current base's attribute typeId, with
    // one more reference.
    HRESULT hGetAccFldr(int typeId, ACCESS_FOLDER** out);
    // The current attributes store without a reference; null.
    ACCESS_DOC_ATTRIBUTES* pGetAccAttr() const { return m_current; }
    ClAttribBase* pGetAttrib(int typeId);
    // The values of a document's attribute as one text (joined by sep), or
    // as a value list; both in the store's shared buffer. Null with no base.
    const char* GetAttribTextByDocId(int typeId, ClDocId& id, char sep);
    const uint8_t* GetAttribValueByDocId(int typeId, ClDocId& id);
    // The values' texts one after another, each with its NUL, ended by an
    // empty text; the same buffer. Null with no base.
    const char* GetAttribTextListByDocId(int typeId, ClDocId& id);
    // The document of the source path, made (with the path as its
    // attribute 4) when there is none; the empty id when the base is not
    // writable or nothing was made.
    ClDocId CreateDoc(const char* path);
    // 1 when the current base is writable and the document was deleted.
    int DeleteDoc(ClDocId* id);
    int32_t GetAnchorAttrId() const { return m_anchorAttrId; }

    const GUID& GetDBID() const { return m_dbid; }
    const SBaseParam& GetBaseParam() const { return m_baseParam; }

protected:
    virtual ~CAccMultyDB();

private:
    struct OpenedBase {
        ACCESS_DOC_ATTRIBUTES* m_store;
        int m_medium;  // the registered I/O medium; 0 for none
    };
    class Opening;

    // The list entry of the base id; null.
    OpenedBase* FindBase(const GUID& id);
    // Step 16 of Open: the anchor attribute from "<_AnchorAttrId>".
    void ReadAnchorAttr(ISrvIniData* ini);
    // The current base when it is writable (property 2); null.
    ACCESS_DOC_ATTRIBUTES* WritableBase();

    GUID m_dbid{};
    std::string m_name;
    std::string m_label;
    std::string m_title;
    ISrvIniData* m_pIni = nullptr;
    SBaseParam m_baseParam{};
    int32_t m_anchorAttrId = 0;
    int32_t m_refCount = 1;
    uint32_t m_initialised = 0;
    std::vector<OpenedBase> m_bases;
    ACCESS_DOC_ATTRIBUTES* m_current = nullptr;
};
