// ClOrvFListData: one answered question of a folder list view, kept in the
// provider's ClSrvCache: an item's text in a column, or its label or type
// image index.
//
// The key is (item, column code, provider); the separator the text was
// read with is not part of it, so a text cached with one separator is
// returned for a request with another until the cache is reset. The
// provider rides in the key because the cache's own creation parameter is
// 32 bits and cannot hold an address.
#pragma once

#include "classlib/services/srvcache.h"
#include "platform/framework/cstring.h"

class ClOrvFolderList;

// Column codes beside the column indexes.
constexpr int ORV_FLIST_LABEL = 0x10000000;  // the label image index
constexpr int ORV_FLIST_TYPE = 0x20000000;   // the small (type) image index

struct ClOrvFListKey {
    int m_nItem;
    int m_nColumn;
    ClOrvFolderList* m_pOwner;
};

class ClOrvFListData : public ClSrvCacheRecord {
    DECLARE_DYNCREATE(ClOrvFListData)

public:
    ClOrvFListData() = default;

    // Same item and column code; the separator (param) is ignored.
    BOOL IsKey(const void* key, UINT keyLength, LONG param) override;
    BOOL IsEmpty() override { return m_bEmpty != 0; }
    void Clear() override;
    // Reads the answer now through the key's provider (separator: param).
    // Never fails for a whole key.
    BOOL Load(const void* key, LONG createParam, UINT keyLength, LONG param) override;

    BYTE m_bEmpty = 1;
    int m_nItem = 0;
    int m_nColumn = 0;
    int m_nValue = 0;  // an image index
    CString m_strText;
};
