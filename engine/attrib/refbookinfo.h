// ClRefBookInfo: the definition of one reference book of a document base
// (its kind, how its store is made and opened, its key, its default title,
// whether folder names are unique in its whole tree, the word-form version)
// and the store made for it. A store's description points to one
// (ACCESS_FOLDER::SetRefBookInfo) and does not own it.
//
// Lifetime: the definition holds one reference on its store, released when
// the store is replaced and when the definition ends. Copying copies every
// member, the store pointer included, without taking a reference; nothing
// in the system copies a definition that holds a store. GUI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/store/accessdocbase.h"

class ACCESS_FOLDER;

// The kinds of reference book: 1 classifier, 2 numbers, 3 query history,
// 4 binders, 5 word index, 6 bookmarks, 7 references, 8 dates.
using REF_BOOK_TYPE = int32_t;
using REF_BOOK_CREATE_TYPE = int32_t;
using REF_BOOK_OPEN_MODE = int32_t;
// Makes a new, unopened store of one kind holding its first reference;
// null when it cannot (the cause on the error chain).
using REF_BOOK_MAKER = ACCESS_FOLDER* (*)();

class ClRefBookInfo {
public:
    ClRefBookInfo() = default;
    ClRefBookInfo(const ClRefBookInfo&) = default;
    ClRefBookInfo& operator=(const ClRefBookInfo&) = default;
    virtual ~ClRefBookInfo();

    REF_BOOK_TYPE GetTypeRefBook() const { return m_type; }
    void SetTypeRefBook(REF_BOOK_TYPE type) { m_type = type; }
    REF_BOOK_CREATE_TYPE GetCreateType() const { return m_createType; }
    void SetCreateType(REF_BOOK_CREATE_TYPE type) { m_createType = type; }
    ACC_OPEN_FLAG GetOpenMode() const { return m_openMode; }
    // 1 and 2 are kept; any other value becomes 0.
    void SetOpenMode(REF_BOOK_OPEN_MODE mode);
    const char* pGetKeySection() const { return m_keySection.c_str(); }
    void SetKeySection(const char* key) { m_keySection = key ? key : ""; }
    const char* pGetKeyPathRefBook() const { return m_keyPath.c_str(); }
    void SetKeyPathRefBook(const char* key) { m_keyPath = key ? key : ""; }
    const char* GetDefaultTitle() const { return m_title.c_str(); }
    // A null title empties it.
    void SetDefaultTitle(const char* title) { m_title = title ? title : ""; }
    int32_t GetFolderUniqe() const { return m_unique; }
    void SetFolderUniqe(int32_t unique) { m_unique = unique; }
    const char* GetMorphVersion() const { return m_morphVersion.c_str(); }
    void SetMorphVersion(const char* version) { m_morphVersion = version ? version : ""; }
    ACCESS_FOLDER* pGetAccFldr() const { return m_store; }
    // Releases the store held before and takes store (its first reference).
    void SetAccFldr(ACCESS_FOLDER* store);

    // A new store of the kind that knows this definition, not opened; null
    // after 8059 for a kind outside 1-8, or after 8058 when the kind has no
    // maker or the making leaves the error chain non-empty.
    ACCESS_FOLDER* CreateRefBook() const;
    // Registers the maker of a kind's store; returns the one before (null
    // for a kind outside 1-8, which is not registered).
    static REF_BOOK_MAKER SetRefBookMaker(REF_BOOK_TYPE kind, REF_BOOK_MAKER maker);

private:
    REF_BOOK_TYPE m_type = 0;
    REF_BOOK_CREATE_TYPE m_createType = 0;
    ACC_OPEN_FLAG m_openMode = ACC_OPEN_DEFAULT;
    std::string m_keySection;
    std::string m_keyPath;
    std::string m_title;
    int32_t m_unique = 0;
    std::string m_morphVersion;
    ACCESS_FOLDER* m_store = nullptr;
};
