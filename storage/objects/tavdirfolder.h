// ClTavDirFolder ("Z9-Kq.DbTavDirFolder.1"): a folder view whose top is not
// the reference book's root but the document's directory folder: the
// level-one folder (a child of the root) above the current document's
// first value. Without values it has no top (0). Its folders may take
// their images from another attribute ("ImageAttrId", in C notation):
// the image is that attribute's first value for the folder's first
// document (0 when there is none); an attribute the base lacks, or a key
// that cannot be read, leaves the present, expanded and selected bits as
// the image (bits 0, 1 and 2). GUI thread only.
#pragma once

#include <cstdint>

#include "storage/objects/tavfolder.h"

class ClTavDirFolder : public ClTavFolder {
    DECLARE_DYNCREATE(ClTavDirFolder)

public:
    HRESULT Init(LPBYTE data, int length) override;
    HRESULT SetCurObj(TavCurObj* object) override;
    uint32_t GetRootFolder() override;
    int GetFolderImageIndex(uint32_t folder, int expanded, int selected) override;

    uint32_t GetDirFolder() const { return m_hDirFolder; }
    int32_t GetImageAttrId() const { return m_nImageAttrId; }

private:
    uint32_t m_hDirFolder = 0;
    int32_t m_nImageAttrId = 0;
};
