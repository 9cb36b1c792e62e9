// Attributes of the kit: TavAttr (also answered as TavAttrImg) over the
// item that the bound current object stands on, created from an ini
// section through the kit's attribute server file.
//
// A section names the kit's class and server file (GuiKitAttrClsid()) and
// says, besides "TypeId" (the values read from an item):
//   "Images"  the number of images the attribute gives (0: none; image ids
//             TypeId * 100 + i);
//   "Pictures" an image list description ("module,#bitmap"): the attribute
//             gives that list's real pictures instead (window tests);
//   "Refuse"  1: setting a text fails (the attribute undoes the change);
//   "NullWhenNone" 1: an item without values of TypeId has no text (null).
// Every attribute made and alive is listed in creation order, and the
// server counts its creations.
#pragma once

#include <string>
#include <vector>

#include "classlib/services/srvinidata.h"
#include "common/gui/tests/kit/guikit.h"

// The "CLSID" value of a kit attribute section: "{...},OrvTestGuiAttr.dll".
std::string GuiKitAttrClsid();

class ClGuiKitAttr : public ClGuiKitObject, public TavAttrImg, public ISrvInitInstance {
public:
    ClGuiKitAttr();
    ~ClGuiKitAttr() override;

    // The attributes alive, in creation order; the creations so far.
    static const std::vector<ClGuiKitAttr*>& Alive();
    static int Created();
    static void ResetCreated();
    ULONG RefCount() const { return Refs(); }

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    GUIKIT_UNKNOWN()
    STDMETHOD(Init)(LPBYTE data, int length) override;

    STDMETHOD_(int, GetAccess)() override { return 3; }
    STDMETHOD(Flush)() override;
    STDMETHOD(Undo)() override;
    STDMETHOD_(LONG, GetTypeId)() override { return m_nTypeId; }
    STDMETHOD(SetCurObj)(TavCurObj* object) override;
    STDMETHOD_(const char*, GetValueText)(char separator) override;
    STDMETHOD_(const char*, GetDisplayText)(char separator) override { return GetValueText(separator); }
    STDMETHOD(GetValue)(const void** out) override { return E_NOTIMPL; }
    STDMETHOD(GetValueObject)(IUnknown** out) override;
    STDMETHOD(GetValueFolders)(DBA_ARRAY*, int) override { return E_NOTIMPL; }
    STDMETHOD(SetValueFolders)(DBA_ARRAY*) override { return E_NOTIMPL; }
    STDMETHOD(HasValueObject)() override { return E_NOTIMPL; }
    STDMETHOD(SetValueText)(const char* text) override;
    STDMETHOD(SetValue)(const void*) override { return E_NOTIMPL; }
    STDMETHOD(GetImageList)(_IMAGELIST** out) override;
    STDMETHOD_(int, GetImageIndex)() override;
    STDMETHOD(GetDecoration)(DWORD*, DWORD*, DWORD*) override { return E_NOTIMPL; }
    STDMETHOD(IsComputed)() override { return S_OK; }

    LONG m_nTypeId = 0;
    int m_nImages = 0;
    CString m_strPictures;
    bool m_bRefuse = false;
    bool m_bNullWhenNone = false;
    TavCurObj* m_pBound = nullptr;  // one reference
    int m_nFlushes = 0;
    int m_nUndos = 0;
    int m_nBinds = 0;

private:
    GuiKitItem* Item();
    std::string m_text;
};

// The class object of the kit's attributes (the server file hands it out).
IClassFactory* GuiKitAttrFactory();
