// The attributes of bookmarks, bound to the bookmarks tree's attribute
// (its reference book is the bookmarks store, engine/folders/dbdocmark.h). Their
// current object is a bookmark (a row of a bookmark list, or any object
// whose id is a bookmark's) or a folder of the tree.
//
// ClTavBmkAttrib, their common base, has a run-time class but no class
// id. ClTavBmkName ("Z9-Kq.DbBmkName.1") reads and writes a bookmark's
// name (a folder's name for a folder); a bookmark without a name shows its
// target's title (attribute 1), then the default text; there is no text
// (null) without an id or a bookmark record. ClTavBmkPos
// ("Z9-Kq.DbBmkPos.1") reads and writes the opaque position the viewer
// keeps in a bookmark: GetValue hands out a 32-bit length and the position
// bytes in a buffer the object owns, grown as needed and overwritten by
// the next call; SetValueText takes the same form, not a text. Their
// SetValue takes a value record of one value (storage/objects/tavbmkvalue.h).
//
// E_UNEXPECTED without a current id (and for a folder's position), E_FAIL
// when the record is missing or the store refuses, E_INVALIDARG for a
// value record of other than one value. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "storage/objects/tavattrib.h"

class DB_DOC_MARK;

class ClTavBmkAttrib : public ClTavAttrib {
    DECLARE_DYNCREATE(ClTavBmkAttrib)

public:
    HRESULT Init(LPBYTE data, int length) override;

protected:
    // The bookmark record of the current object's id; 0 without one.
    uint32_t CurrentRecord();

    DB_DOC_MARK* m_pMarks = nullptr;  // the attribute's reference book
};

class ClTavBmkName : public ClTavBmkAttrib {
    DECLARE_DYNCREATE(ClTavBmkName)

public:
    const char* GetValueText(char separator) override;
    HRESULT GetValue(const void** out) override;
    HRESULT SetValueText(const char* text) override;
    HRESULT SetValue(const void* value) override;
};

class ClTavBmkPos : public ClTavBmkAttrib {
    DECLARE_DYNCREATE(ClTavBmkPos)

public:
    HRESULT GetValue(const void** out) override;
    // position: a 32-bit length and that many bytes.
    HRESULT SetValueText(const char* position) override;
    HRESULT SetValue(const void* value) override;

private:
    std::vector<uint8_t> m_buffer;  // length and bytes of the last GetValue
};
