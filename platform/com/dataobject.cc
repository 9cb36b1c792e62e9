/*
 * Empties transfer mediums and copies the bytes of one format out of a data object; each medium
 * obtained by the reader goes through ReleaseStgMedium once its bytes are copied.
 */
#include "platform/com/dataobject.h"

#include <cstring>

ORV_DEFINE_GUID(IID_IDataObject, 0x0000010E, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

void ReleaseStgMedium(STGMEDIUM* medium)
{
    if (!medium)
        return;
    // With pUnkForRelease set, the block is that object's to deal with; freeing it here too could
    // free it twice.
    if (medium->pUnkForRelease)
        medium->pUnkForRelease->Release();
    else if (medium->tymed == TYMED_HGLOBAL)
        GlobalFree(medium->hGlobal);
    medium->tymed = TYMED_NULL;
    medium->hGlobal = nullptr;
    medium->pUnkForRelease = nullptr;
}

BOOL DataObjectGetBytes(IDataObject* data, CLIPFORMAT format, std::vector<BYTE>* out)
{
    if (!data)
        return FALSE;
    FORMATETC request = GlobalFormat(format);
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&request, &medium)))
        return FALSE;
    const bool isBlock = medium.tymed == TYMED_HGLOBAL && medium.hGlobal;
    if (isBlock) {
        const auto* bytes = static_cast<const BYTE*>(GlobalLock(medium.hGlobal));
        // out is written only here, so it keeps its old content whenever FALSE is returned.
        out->assign(bytes, bytes + GlobalSize(medium.hGlobal));
        GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
    return isBlock ? TRUE : FALSE;
}
