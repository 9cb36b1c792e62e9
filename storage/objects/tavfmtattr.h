// ClTavFmtAttr ("Z9-Kq.DbTavFmtAttr.1"): a text composed of other
// attributes' texts with a message template. Its section holds
//   "Format"      the template: "%1" is the first inserted attribute's
//                 text, "%2" the second... (platform/win/formatmessage.h)
//   "Ins_<name>"  one key per inserted attribute, in the section's order,
//                 each leading to the section of an attribute object
//                 (made by its "CLSID")
//   "FolderAttr"  the attribute whose text a folder object shows
// besides the attribute object's keys. Init fails without any "Ins_" key;
// an attribute that cannot be made is left out (its text is empty).
//
// The composed text lives in a 512-byte buffer shared by every format
// attribute, overwritten by the next call: a text whose expansion does not
// fit (or a template that names a missing insert) is empty. A folder
// object whose "FolderAttr" made nothing has no text (null).
//
// Ownership: one reference on each inserted attribute and on the folder
// attribute. GUI thread only.
#pragma once

#include <vector>

#include "storage/objects/tavattrib.h"

class ClTavFmtAttr : public ClTavAttrib {
    DECLARE_DYNCREATE(ClTavFmtAttr)

public:
    ClTavFmtAttr() = default;
    ~ClTavFmtAttr() override;

    // The composed text's buffer size, its NUL included.
    static constexpr int kTextSize = 512;

    HRESULT Init(LPBYTE data, int length) override;
    BOOL AllowsNoAttribute() override;
    HRESULT SetCurObj(TavCurObj* object) override;
    const char* GetValueText(char separator) override;
    HRESULT IsComputed() override;

private:
    void ReleaseInserts();

    CString m_strTemplate;
    std::vector<CString> m_texts;      // the inserted attributes' last texts
    std::vector<TavAttr*> m_inserts;   // one reference each; null when not made
    TavAttr* m_pFolderAttr = nullptr;  // one reference
};
