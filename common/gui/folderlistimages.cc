// ClOrvFolderList: the image lists and the label and type answers.
//
// The small list holds, in order: the folder images (0..F-1), the type
// images (F..) and the mark images, each mark image registered as the
// overlay whose number is a folder's or item's mark value.
#include "classlib/services/sfcwin.h"
#include "common/gui/folderlist.h"
#include "common/gui/folderlistdata.h"
#include "contracts/tavinterfaces.h"

namespace {

// attr bound to object, and a duplicate of its image list (null when none).
HIMAGELIST BoundImages(TavAttrImg* attr, TavCurObj* object)
{
    HIMAGELIST images = nullptr;
    if (!attr)
        return nullptr;
    attr->SetCurObj(object);
    if (FAILED(attr->GetImageList(&images)))
        return nullptr;
    return images;
}

}  // namespace

void ClOrvFolderList::BuildImageList()
{
    SrvImageList_Release(&m_hSmallImages);
    SrvImageList_Release(&m_hLabelImages);
    SrvImageList_Release(&m_hFolderImages);
    m_hSmallImages = BoundImages(m_pTypeAttr, m_pCurObj);
    m_bTypeImages = m_hSmallImages != nullptr;
    m_hLabelImages = BoundImages(m_pLabelAttr, m_pCurObj);

    if (m_pFolderView && FAILED(m_pFolderView->GetImageList(&m_hFolderImages))) {
        m_hFolderImages = nullptr;
        return;
    }
    if (m_hFolderImages) {
        // Without type images this is a duplicate of the folder images.
        HIMAGELIST combined = SrvImageList_Combination(nullptr, m_hFolderImages, 0, -1, m_hSmallImages, 0, -1);
        SrvImageList_Release(&m_hSmallImages);
        m_hSmallImages = combined;
    }
    if (m_hMarkImages && m_hSmallImages) {
        const int before = SrvImageList_GetImageCount(m_hSmallImages);
        const int marks = SrvImageList_Add(m_hSmallImages, m_hMarkImages, 0, -1);
        for (int k = 1; k <= marks; ++k)
            SrvImageList_SetOverlayImage(m_hSmallImages, before + k - 1, k);
    }
}

int ClOrvFolderList::ReadLabelImage(int item)
{
    if (!m_hLabelImages || !m_pLabelAttr || !m_pList || !m_pCurObj || !SelectItem(item) || m_pCurObj->IsFolder())
        return -1;
    return m_pLabelAttr->GetImageIndex();
}

int ClOrvFolderList::ReadSmallImage(int item)
{
    if (!m_pCurObj || !SelectItem(item))
        return -1;
    if (m_pCurObj->IsFolder()) {
        if (!m_hFolderImages || !m_pFolderView)
            return -1;
        const auto folder = static_cast<ULONG>(reinterpret_cast<uintptr_t>(m_pCurObj->GetDocId()));
        return m_pFolderView->GetFolderImageIndex(folder, FALSE, FALSE);
    }
    if (!m_bTypeImages || !m_pTypeAttr)
        return -1;
    const int index = m_pTypeAttr->GetImageIndex();
    if (index < 0)
        return index;
    return SrvImageList_GetImageCount(m_hFolderImages) + index;
}

int ClOrvFolderList::GetItemLabel(int item)
{
    ClOrvFListData* record = Cached(item, ORV_FLIST_LABEL, 0);
    return record ? record->m_nValue : -1;
}

int ClOrvFolderList::GetItemType(int item)
{
    ClOrvFListData* record = Cached(item, ORV_FLIST_TYPE, 0);
    return record ? record->m_nValue : -1;
}

LPCSTR ClOrvFolderList::GetLabelText(int item)
{
    m_strText.Empty();
    if (m_pLabelAttr && m_hLabelImages && SelectItem(item) && !m_pCurObj->IsFolder())
        m_strText = m_pLabelAttr->GetValueText(';');
    return m_strText;
}

LPCSTR ClOrvFolderList::GetTypeText(int item)
{
    m_strText.Empty();
    if (m_pTypeAttr && m_bTypeImages && SelectItem(item) && !m_pCurObj->IsFolder())
        m_strText = m_pTypeAttr->GetValueText(0);
    return m_strText;
}
