// The date search controls: the search sources of a date attribute (value
// type 3); any other attribute fails their Init with E_FAIL. Both take the
// 12-byte date condition of schdatebase.h (its size is not looked at).
//
// ClTavDate ("Z9-Kq.Date_Search_Control.1", priority 40): the attribute
// object of the date attribute; its search object is a ClSchDateBase
// filter over the base.
//
// ClTavDateFolder ("Z9-Kq.DateFolder_Search_Control.1", priority 20): the
// folder object of the attribute's date reference book; its search object
// is a ClSchDateFolderBase over the book's store.
#pragma once

#include "storage/objects/tavfolder.h"

class ClTavDate : public ClTavAttrib {
    DECLARE_DYNCREATE(ClTavDate)

public:
    HRESULT Init(LPBYTE data, int length) override;
    HRESULT CreateSearchObject(const void* condition, int size, IUnknown** out) override;
    int GetPriority() override;
};

class ClTavDateFolder : public ClTavFolder {
    DECLARE_DYNCREATE(ClTavDateFolder)

public:
    HRESULT Init(LPBYTE data, int length) override;
    HRESULT CreateSearchObject(const void* condition, int size, IUnknown** out) override;
};
