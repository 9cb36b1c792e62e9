// ClOrvDocParam: a navigation parameter whose path names one document of
// the bound base, and which can hold that document's object, a stream of
// its contents, a position inside it, an anchor and highlight data.
//
// Document path (the path part of a document address):
//   "|0x%08X|0x%08X"  ArtId and FieldId, upper-case hexadecimal
//   "|0x%08X"         ArtId only (FieldId 0)
//   "|%u|%u", "|%u"   the same in decimal
//   "|ArtId,field"    read only: the field number is FieldId's high 16 bits
// Numbers are read as unsigned 32-bit values with base prefix detection.
// Document address: "Orvp://{base GUID}::" and the document path.
//
// Flag bits (in ClOrvParam's flags; the same values select parts in the
// masks): 0x1 base, 0x10 current object bound, 0x20 contents stream held
// (set by the users), 0x40 position bound (query key "Pos"), 0x80 anchor
// copied, 0x1000 highlight data held (set by the users).
//
// The object and the stream are held with one reference each; copies add a
// reference.
#pragma once

#include "common/model/docid.h"
#include "common/model/hilightdata.h"
#include "common/model/orvparam.h"

struct TavCurObj;
struct TavAttr;

class ClOrvDocParam : public ClOrvParam {
    DECLARE_DYNCREATE(ClOrvDocParam)

public:
    static constexpr DWORD kCurObjBound = 0x10;
    static constexpr DWORD kStreamHeld = 0x20;
    static constexpr DWORD kPosBound = 0x40;
    static constexpr DWORD kAnchorCopied = 0x80;
    static constexpr DWORD kHilightHeld = 0x1000;

    // The starting value of every id read here: both words 0.
    static const ClDocId s_emptyDocId;

    ClOrvDocParam();
    ClOrvDocParam(const ClOrvDocParam& other);
    // The address and the ClOrvParam fields only; no document fields.
    explicit ClOrvDocParam(const ClOrvParam& other);
    ~ClOrvDocParam() override;

    using ClOrvParam::operator=;
    ClOrvDocParam& operator=(const ClOrvDocParam& other);
    ClOrvParam* Duplicate() const override;

    // Binds the base, the document object (0x10), the anchor copy (0x80) and,
    // for an address of this parameter's object, the position (0x40).
    int UpdateParam(ClOrvURL* url, DWORD mask) override;
    // Writes the base, the document's contents address (0x10), the anchor
    // (0x80) and the position as "Pos" (0x40). 1, or 0.
    int UpdateUrl(ClOrvURL* url, DWORD mask) override;
    // The held stream (0x20), else the contents of the held document, else
    // ClOrvParam's file stream. 1, or 0.
    int GetStream(IStream** out, CString* storageName) override;

    // Sets the path to the document path of the id. 1, or 0 for null.
    int SetLocalPathByDocId(const ClDocId* id, int decimal);
    // 0 when a document path was read; 1 when the text is none (out empty);
    // E_INVALIDARG for a null argument.
    static HRESULT GetDocID(ClDocId* out, LPCSTR text);
    // The document id of the object (null: the held one), low 16 bits of
    // FieldId cleared. E_INVALIDARG, E_FAIL, or the object's result.
    HRESULT GetDocID(ClDocId* out, TavCurObj* object) const;
    // The document object of the name (asked from the base's storage), else
    // the held object's. 0 with *out set; E_FAIL; E_INVALIDARG for null out.
    HRESULT GetCurObj(TavCurObj** out, LPCSTR name) const;
    // The document's contents attribute value as a relative address, decoded
    // and lower-cased, "\" made "/". out's text, or null.
    LPCSTR GetDbUrl(CString* out, IUnknown* object, ISrvIniData* ini, ClSrvIniSection* section) const;
    // The contents attribute, bound to the object (null: the held one).
    HRESULT GetDocContentsIAttr(TavAttr** out, IUnknown* object, ISrvIniData* ini, ClSrvIniSection* section) const;

    // The document address into out; out's text, or null.
    static LPCSTR BuildDocIdUrl(CString* out, LPCSTR baseId, const ClDocId* id);
    static LPCSTR BuildDocIdUrl(CString* out, const GUID& baseGuid, const ClDocId* id);
    // The held document's address (requires 0x10 and a GUID name space).
    LPCSTR GetDocIdUrl(CString* out, TavCurObj* object) const;
    // The address of the same document in a reference base.
    LPCSTR GetExtRefUrl(CString* out, const GUID& refBase) const;
    static LPCSTR GetExtRefUrl(CString* out, const ClDocId* id, const GUID& base, const GUID& refBase);

    // Takes the stream with a reference and sets 0x20 (null clears both).
    void SetStream(IStream* stream);
    // Takes a copy of the highlight data and sets 0x1000.
    void SetHilightData(const ClHilightData& data);

    IUnknown* m_pCurObj = nullptr;
    IStream* m_pStream = nullptr;
    LONG m_nPos = -1;
    CString m_strAnchorCopy;
    ClHilightData m_hilightData;

protected:
    int _Copy(const ClOrvDocParam& other);
    // Forgets the object and the stream without releasing them.
    void Reset();
    // Releases the object and the stream.
    void Release();

private:
    // The document object of the address's path; may set its empty anchor.
    int BindCurObj(ClOrvURL& source);
};
