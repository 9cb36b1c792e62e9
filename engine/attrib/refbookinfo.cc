/*
 * Turns the kind number of a reference book into a store object and ties that store to its
 * definition. CreateRefBook picks a maker from a table shared by the whole process, checks the
 * result and points the store back at the definition. SetAccFldr then takes over the store's first
 * reference, which the destructor gives up.
 */
#include "engine/attrib/refbookinfo.h"

#include "classlib/services/errchain.h"
#include "engine/folders/accessfolder.h"
#include "engine/wordindex/accessmorph.h"
#include "engine/store/attrerror.h"
#include "engine/folders/dbdocmark.h"
#include "engine/folders/dbrefdate.h"
#include "engine/folders/dbreference.h"
#include "engine/folders/dbsearch.h"

namespace {

constexpr uint16_t kAttrRefBookNotCreated = 8058;
constexpr uint16_t kAttrBadRefBookKind = 8059;
constexpr REF_BOOK_TYPE kFirstKind = 1;
constexpr REF_BOOK_TYPE kLastKind = 8;

template <class STORE>
ACCESS_FOLDER* MakeStore()
{
    return new STORE;
}

// The store of each kind (SetRefBookMaker replaces one).
REF_BOOK_MAKER g_makers[kLastKind + 1] = {
    nullptr,
    MakeStore<DB_REF_BOOK>,   // 1 classifier
    MakeStore<DB_NUMBER>,     // 2 numbers
    MakeStore<DB_SEARCH>,     // 3 query history
    MakeStore<DB_PORTFOLIO>,  // 4 binders
    MakeStore<ACCESS_MORPH>,  // 5 word index
    MakeStore<DB_DOC_MARK>,   // 6 bookmarks
    MakeStore<DB_REFERENCE>,  // 7 references
    MakeStore<DB_REFDATE>,    // 8 dates
};

}  // namespace

ClRefBookInfo::~ClRefBookInfo()
{
    SetAccFldr(nullptr);
}

void ClRefBookInfo::SetOpenMode(REF_BOOK_OPEN_MODE mode)
{
    m_openMode = mode == ACC_OPEN_READ || mode == ACC_OPEN_EDIT ? static_cast<ACC_OPEN_FLAG>(mode) : ACC_OPEN_DEFAULT;
}

void ClRefBookInfo::SetAccFldr(ACCESS_FOLDER* store)
{
    ACCESS_FOLDER* old = m_store;
    m_store = store;
    if (old && old != store)
        old->Release();
}

ACCESS_FOLDER* ClRefBookInfo::CreateRefBook() const
{
    // The kind indexes g_makers directly, so 0, which a new definition starts with, and 9 are
    // refused before the lookup.
    if (m_type < kFirstKind || m_type > kLastKind) {
        AttrSetErrorCode(kAttrBadRefBookKind, nullptr);
        return nullptr;
    }
    ACCESS_FOLDER* store = g_makers[m_type] ? g_makers[m_type]() : nullptr;
    // IsError looks at the whole chain, which is not cleared here: an error recorded before the
    // call also fails it, and the finished store is released.
    if (!store || IsError()) {
        if (store)
            store->Release();
        AttrSetErrorCode(kAttrRefBookNotCreated, nullptr);
        return nullptr;
    }
    // The store reads its title and settings through its definition, which
    // its owner keeps alive longer than the store.
    store->SetRefBookInfo(const_cast<ClRefBookInfo*>(this));
    return store;
}

REF_BOOK_MAKER ClRefBookInfo::SetRefBookMaker(REF_BOOK_TYPE kind, REF_BOOK_MAKER maker)
{
    if (kind < kFirstKind || kind > kLastKind)
        return nullptr;
    REF_BOOK_MAKER before = g_makers[kind];
    // A null maker is accepted and makes CreateRefBook fail with 8058 for that kind.
    g_makers[kind] = maker;
    return before;
}
