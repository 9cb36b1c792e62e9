// ClTavAttrib ("Z9-Kq.DbAttributes.1"): one attribute of the documents of
// an opened base, bound to one current object (a document of the base, or
// a folder or file item whose values come from its attribute source). The
// GUI reads the value as text, image index, raw value record or folders of
// the attribute's reference book, and writes it back; the same object is
// the search control of its attribute (TavSchSource).
//
// It is the base of every attribute kind of the server: a kind overrides
// the class operations below, and every interface forwards to them, so an
// override changes what each interface answers. A kind's own interface-map
// entries come before these: ISrvInitInstance, IPrepLight, TavAttr (also
// answered for TavAttrImg), TavSchSource, TavTextQuery.
//
// Init takes an ISrvIniData standing on the attribute's section whose
// object also answers TavStorage (the storage's aggregated configuration):
//   "TypeId"      the attribute, decimal (missing or empty: 0)
//   "ImageList"   an image-list description (classlib/services/sfcwin.h)
//   "DefaultText" the text of a document without a value
//   "Format"      a template whose %1 is the value's text
//                 (platform/win/formatmessage.h)
//   "Glue"        joins a document's values in place of the separator
//   "DoNotCompactDocList"  a number, with "0x" or "0" for hex or octal
//
// Texts from GetValueText live in process-wide buffers shared by every
// attribute object: valid until the next GetValueText of any of them. The
// glue join grows as it needs; a formatted text is at most 511 characters
// (a longer expansion gives the empty text).
//
// Ownership: the base (CAccMultyDB) with one reference, the current object
// with one reference, the image list (destroyed with the object); the
// attribute definition belongs to the base. The object holds the server
// lock while it lives. GUI thread only.
#pragma once

#include <cstdint>

#include "classlib/services/srvinidata.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/cstring.h"
#include "contracts/tavinterfaces.h"

class A_COORD;
class ClAttribBase;
class CAccMultyDB;
typedef _IMAGELIST* HIMAGELIST;

class ClTavAttrib : public CCmdTarget {
    DECLARE_DYNCREATE(ClTavAttrib)

public:
    ClTavAttrib();
    ~ClTavAttrib() override;

    // The class operations, in the order kinds override them.
    virtual HRESULT Init(LPBYTE data, int length);
    // Non-zero lets Init succeed without a matching attribute.
    virtual BOOL AllowsNoAttribute();
    // The attribute's TypeId; -1 when none is bound.
    virtual LONG GetTypeId();
    // 0 no access, 1 read only, 3 read and write.
    virtual int GetAccess();
    virtual HRESULT Flush();
    virtual HRESULT Undo();
    // Null: E_INVALIDARG, and no current object afterwards.
    virtual HRESULT SetCurObj(TavCurObj* object);
    // Null only for a current object without an id (or none).
    virtual const char* GetValueText(char separator);
    // The object's own GetValueText.
    virtual const char* GetDisplayText(char separator);
    virtual HRESULT GetValue(const void** out);
    virtual HRESULT GetValueObject(IUnknown** out);
    virtual HRESULT GetValueFolders(DBA_ARRAY* out, int withParts);
    virtual HRESULT SetValueFolders(DBA_ARRAY* folders);
    virtual HRESULT HasValueObject();
    virtual HRESULT SetValueText(const char* text);
    virtual HRESULT SetValue(const void* value);
    // A duplicate of the object's image list for the caller to destroy.
    virtual HRESULT GetImageList(HIMAGELIST* out);
    // 0 with an image list, else -1.
    virtual int GetImageIndex();
    virtual HRESULT GetDecoration(DWORD* text, DWORD* background, DWORD* font);
    // S_OK: the value lives in the attributes store.
    virtual HRESULT IsComputed();
    virtual HRESULT CreateSearchObject(const void* condition, int size, IUnknown** out);
    // The control's weight among the search objects of one query: 20.
    virtual int GetPriority();
    virtual HRESULT Prepare(TavCurObj* current, const ClHilightData* data);
    virtual HRESULT CreateLightStream(IStream* source, const char* marks[2], IStream** out);
    // The text query's outcome: the text kind's.
    virtual HRESULT GetParseResult(HRESULT* out);
    virtual HRESULT GetStageText(const char** out);
    virtual HRESULT GetMessageText(const char** out);
    virtual HRESULT Reserved6(void* first, void* second);
    virtual HRESULT GetMissingWords(const CStringArray** out);
    // Reached by no interface: the text kind's.
    virtual HRESULT GetCoordinates(A_COORD* out);

    uint32_t GetDoNotCompactDocList() const { return m_nDoNotCompactDocList; }
    ClAttribBase* GetAttrib() const { return m_pAttrib; }
    CAccMultyDB* GetAccMultyDB() const { return m_pAccMultyDB; }
    TavCurObj* GetCurObj() const { return m_pCurObj; }

protected:
    // The key's value copied out of the configuration's shared buffer;
    // false when the read fails.
    static bool ReadKey(ISrvIniData* ini, const char* key, const char* defaultValue, CString* out);
    // The current object's id pointer; null without a current object.
    const ClDocId* CurrentId() const;
    // The current object is a folder or file item.
    bool CurrentIsItem() const;

    CString m_strDefaultText;
    CString m_strFormat;
    CString m_strGlue;
    CAccMultyDB* m_pAccMultyDB = nullptr;  // one reference
    ClAttribBase* m_pAttrib = nullptr;     // the base's
    TavCurObj* m_pCurObj = nullptr;        // one reference
    HIMAGELIST m_hImageList = nullptr;
    uint32_t m_nDoNotCompactDocList = 0;

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    BEGIN_INTERFACE_PART(Attr, TavAttrImg)
        STDMETHOD_(int, GetAccess)() override;
        STDMETHOD(Flush)() override;
        STDMETHOD(Undo)() override;
        STDMETHOD_(LONG, GetTypeId)() override;
        STDMETHOD(SetCurObj)(TavCurObj* object) override;
        STDMETHOD_(const char*, GetValueText)(char separator) override;
        STDMETHOD_(const char*, GetDisplayText)(char separator) override;
        STDMETHOD(GetValue)(const void** out) override;
        STDMETHOD(GetValueObject)(IUnknown** out) override;
        STDMETHOD(GetValueFolders)(DBA_ARRAY* out, int withParts) override;
        STDMETHOD(SetValueFolders)(DBA_ARRAY* folders) override;
        STDMETHOD(HasValueObject)() override;
        STDMETHOD(SetValueText)(const char* text) override;
        STDMETHOD(SetValue)(const void* value) override;
        STDMETHOD(GetImageList)(_IMAGELIST** out) override;
        STDMETHOD_(int, GetImageIndex)() override;
        STDMETHOD(GetDecoration)(DWORD* text, DWORD* background, DWORD* font) override;
        STDMETHOD(IsComputed)() override;
    END_INTERFACE_PART(Attr)

    BEGIN_INTERFACE_PART(SchSource, TavSchSource)
        STDMETHOD_(LONG, GetTypeId)() override;
        STDMETHOD(CreateSearchObject)(const void* condition, int size, IUnknown** out) override;
        STDMETHOD_(int, GetPriority)() override;
    END_INTERFACE_PART(SchSource)

    BEGIN_INTERFACE_PART(PrepLight, IPrepLight)
        STDMETHOD(CreateLightStream)(IStream* source, const char* marks[2], IStream** out) override;
        STDMETHOD(Prepare)(TavCurObj* current, const ClHilightData* data) override;
    END_INTERFACE_PART(PrepLight)

    BEGIN_INTERFACE_PART(TextQuery, TavTextQuery)
        STDMETHOD(GetParseResult)(HRESULT* out) override;
        STDMETHOD(GetStageText)(const char** out) override;
        STDMETHOD(GetMessageText)(const char** out) override;
        STDMETHOD(Reserved6)(void* first, void* second) override;
        STDMETHOD(GetMissingWords)(const CStringArray** out) override;
    END_INTERFACE_PART(TextQuery)

    DECLARE_INTERFACE_MAP()

private:
    // Step 3 of GetValueText for a document: the engine's joined text, or
    // the values joined by the glue.
    const char* DocumentText(const ClDocId* id, char separator);
    // Steps 4 to 6: the default text and the format.
    const char* Finish(const char* text);
};
