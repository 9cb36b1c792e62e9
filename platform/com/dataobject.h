// IDataObject: the data of one transfer (a clipboard copy or a drag) as a
// set of formats, each asked for with a FORMATETC and handed over in a
// STGMEDIUM. Only memory blocks travel (TYMED_HGLOBAL, hglobal.h): a
// medium returned by GetData belongs to the caller, who frees it with
// ReleaseStgMedium; a medium given to SetData stays the caller's unless
// release is TRUE and the call succeeds.
//
// Drop effects (DROPEFFECT) say what a transfer did or may do: copy 1,
// move 2, both 3.
#pragma once

#include <vector>

#include "platform/com/clipformat.h"
#include "platform/com/hglobal.h"
#include "platform/com/unknwn.h"

extern const IID IID_IDataObject;

typedef DWORD DROPEFFECT;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr DROPEFFECT DROPEFFECT_MOVE = 2;

constexpr DWORD TYMED_NULL = 0;
constexpr DWORD TYMED_HGLOBAL = 1;
constexpr DWORD DVASPECT_CONTENT = 1;

// The format asked for is not offered; the medium type is not offered.
constexpr HRESULT DV_E_FORMATETC = MakeHresult(0x80040064);
constexpr HRESULT DV_E_TYMED = MakeHresult(0x80040069);
constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = MakeHresult(0x80040003);

struct DVTARGETDEVICE;
struct IAdviseSink;
struct IEnumFORMATETC;
struct IEnumSTATDATA;

struct FORMATETC {
    CLIPFORMAT cfFormat;
    DVTARGETDEVICE* ptd;
    DWORD dwAspect;
    LONG lindex;
    DWORD tymed;
};

struct STGMEDIUM {
    DWORD tymed;
    HGLOBAL hGlobal;
    IUnknown* pUnkForRelease;  // when set, released in place of freeing the block
};

// The usual request: format as a memory block.
inline FORMATETC GlobalFormat(CLIPFORMAT format)
{
    return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

// Frees what the medium holds and empties it.
void ReleaseStgMedium(STGMEDIUM* medium);

struct IDataObject : public IUnknown {
    STDMETHOD(GetData)(FORMATETC* format, STGMEDIUM* medium) = 0;                     // 3
    STDMETHOD(GetDataHere)(FORMATETC* format, STGMEDIUM* medium) = 0;                 // 4
    STDMETHOD(QueryGetData)(FORMATETC* format) = 0;                                   // 5
    STDMETHOD(GetCanonicalFormatEtc)(FORMATETC* format, FORMATETC* out) = 0;          // 6
    STDMETHOD(SetData)(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;       // 7
    STDMETHOD(EnumFormatEtc)(DWORD direction, IEnumFORMATETC** out) = 0;              // 8
    STDMETHOD(DAdvise)(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) = 0;  // 9
    STDMETHOD(DUnadvise)(DWORD connection) = 0;                                       // 10
    STDMETHOD(EnumDAdvise)(IEnumSTATDATA** out) = 0;                                  // 11
};

// The bytes of format from data (asked as a memory block) into out,
// exactly as many as the block holds; FALSE when data is null or does not
// give the format as a block.
BOOL DataObjectGetBytes(IDataObject* data, CLIPFORMAT format, std::vector<BYTE>* out);
