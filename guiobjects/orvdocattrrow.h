// ClOrvDocAttrRow: one attribute of a document as the attribute page
// shows it: the attribute object bound to the document, the caption (the
// "Name" of the attribute's section), the value text and a handle of the
// attribute's section, which the editor is opened on.
//
// A value type: a copy takes both texts, its own handle of the same
// section (duplicated through the handle's ini data) and the same
// attribute object with one more reference; destruction releases the
// attribute and gives the handle back. So rows can be copied and emptied
// freely and an attribute lives until the last row holding it goes.
// A new row has no attribute, empty texts and an unbound handle.
#pragma once

#include "classlib/services/srvinidata.h"
#include "platform/framework/cstring.h"
#include "contracts/tavinterfaces.h"

class ClOrvDocAttrRow {
public:
    ClOrvDocAttrRow() = default;
    ClOrvDocAttrRow(const ClOrvDocAttrRow& other);
    ClOrvDocAttrRow& operator=(const ClOrvDocAttrRow& other);
    ~ClOrvDocAttrRow();

    // Fills the row from the section that key refers to in ini's current
    // section: caption from "Name" (default "******"), the attribute made
    // from the section's "CLSID" (initialised with ini) and bound to
    // object, its values joined by separator's first character. 1 when
    // filled; 0 without object or ini (row unchanged) or when the section,
    // its name, the attribute or the binding cannot be had (the row then
    // holds no attribute). ini's current section is the same afterwards.
    int Create(TavCurObj* object, LPCSTR separator, ISrvIniData* ini, LPCSTR key);

    // A row with no attribute and no section (the document id row).
    void SetText(LPCSTR caption, LPCSTR value);

    BOOL HasAttr() const { return m_pAttr != nullptr; }
    TavAttr* GetAttr() const { return m_pAttr; }
    const CString& GetCaption() const { return m_strCaption; }
    const CString& GetValue() const { return m_strValue; }
    const ClSrvIniSection& GetSection() const { return m_section; }

private:
    void ReleaseAttr();
    void CloseSection();

    TavAttr* m_pAttr = nullptr;  // one reference
    CString m_strCaption;
    CString m_strValue;
    ClSrvIniSection m_section;
};
