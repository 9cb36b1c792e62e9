// ClTavName: the attribute object bound to a current folder of its
// attribute's reference book, the base of the folder objects. Besides the
// attribute object's interfaces it answers ISrvName: all three names are
// the current folder's name in the reference book (a text of the book's,
// valid until its next name).
//
// The current folder is a handle of the book's store, 0 at construction;
// nothing checks it until a name is asked for.
#pragma once

#include <cstdint>

#include "classlib/services/srvname.h"
#include "storage/objects/tavattrib.h"

class ClTavName : public ClTavAttrib {
    DECLARE_DYNCREATE(ClTavName)

public:
    ClTavName() = default;
    ~ClTavName() override = default;

    virtual HRESULT SetCurrentFolder(uint32_t folder);
    virtual uint32_t GetCurrentFolder();
    // The current folder's name; null without a reference book.
    const char* GetFolderName();

protected:
    uint32_t m_hCurrentFolder = 0;

    BEGIN_INTERFACE_PART(Name, ISrvName)
        STDMETHOD_(LPCSTR, GetName)() override;
        STDMETHOD_(LPCSTR, GetFullName)() override;
        STDMETHOD_(LPCSTR, GetShortName)() override;
    END_INTERFACE_PART(Name)

    DECLARE_INTERFACE_MAP()
};
