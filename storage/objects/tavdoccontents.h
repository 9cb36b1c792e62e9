// ClTavDocContents ("Z9-Kq.DbTextAttributes.1"): the contents attribute.
// Its value (type 5) names a stream in one file storage of the base, the
// one whose id the attribute's definition gives; GetValueObject opens that
// stream for the current document, read-write and exclusive when the
// attribute may be written, else read-only with writers kept out. A value
// may start with the macro prefix "/<extid>/<storagepath>::|" (any case),
// which names the storage the object already holds and is skipped.
//
// An attribute of another value type initialises with S_FALSE and holds
// no file storage; its GetValueObject fails. Holds the file storage with
// one reference. GUI thread only.
#pragma once

#include "storage/objects/tavattrib.h"

class ClTavDocContents : public ClTavAttrib {
    DECLARE_DYNCREATE(ClTavDocContents)

public:
    ClTavDocContents() = default;
    ~ClTavDocContents() override;

    HRESULT Init(LPBYTE data, int length) override;
    // out: the document's stream (IStream) with one reference.
    HRESULT GetValueObject(IUnknown** out) override;

private:
    void ReleaseFileStorage();

    TavFileStorage* m_pFileStorage = nullptr;  // one reference
};
