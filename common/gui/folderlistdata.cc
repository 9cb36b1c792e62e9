/*
 * Fills and matches the provider's cache records. Load copies the item and column from the key,
 * then calls back into the owner's uncached Read methods; IsKey later compares those copies to
 * find the record again.
 */
#include "common/gui/folderlistdata.h"

#include "common/gui/folderlist.h"

IMPLEMENT_DYNCREATE(ClOrvFListData, ClSrvCacheRecord)

BOOL ClOrvFListData::IsKey(const void* key, UINT keyLength, LONG)
{
    if (!key || keyLength < sizeof(ClOrvFListKey))
        return FALSE;
    const auto* wanted = static_cast<const ClOrvFListKey*>(key);
    return wanted->m_nItem == m_nItem && wanted->m_nColumn == m_nColumn;
}

void ClOrvFListData::Clear()
{
    m_bEmpty = 1;
    m_nValue = 0;
    m_strText.Empty();
}

BOOL ClOrvFListData::Load(const void* key, LONG, UINT keyLength, LONG param)
{
    if (!key || keyLength < sizeof(ClOrvFListKey))
        return FALSE;
    const auto* wanted = static_cast<const ClOrvFListKey*>(key);
    ClOrvFolderList* owner = wanted->m_pOwner;
    if (!owner)
        return FALSE;
    m_nItem = wanted->m_nItem;
    m_nColumn = wanted->m_nColumn;
    // The two image codes put their index in m_nValue; any other value is taken as a column index
    // and fills m_strText, with param narrowed to the separator character.
    if (m_nColumn == ORV_FLIST_LABEL)
        m_nValue = owner->ReadLabelImage(m_nItem);
    else if (m_nColumn == ORV_FLIST_TYPE)
        m_nValue = owner->ReadSmallImage(m_nItem);
    else
        m_strText = owner->ReadColumnText(m_nItem, m_nColumn, static_cast<char>(param));
    m_bEmpty = 0;
    return TRUE;
}
