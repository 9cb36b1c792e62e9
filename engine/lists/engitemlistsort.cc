// ClEngItemList: the orders. Every sort runs over a range of display
// positions (the folders, the documents or all) with one of four
// comparisons, each ending on the position key so that equal keys keep
// the previous order:
//   by order     group key, order key, position key
//   by database  order key, group key, position key, value
//   by number    value, position key
//   by text      no text first, texts with letters folded, position key
// Keys and numbers compare as signed 32-bit values three ways: ranks of
// all ones (an absent document) come first, and no pair of keys overflows
// into the wrong order.
#include <algorithm>

#include "base/texthelp.h"
#include "classlib/services/sfcdate.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/folders/accessfolder.h"
#include "engine/attrib/attribbase.h"
#include "engine/attrib/attrvaluelist.h"
#include "engine/folders/dbdocmark.h"
#include "engine/lists/engitemlist.h"
#include "engine/attrib/refbookinfo.h"
#include "platform/win/lebytes.h"

namespace {

constexpr int kOrderAttrib = 5;
constexpr int kDatabaseOrderAttrib = 8;
// Large and positive, so a document without an order value sorts behind those with smaller values.
constexpr int32_t kNoOrderValue = 0x0FFFFFFF;
// Puts documents without a number behind every value below it, while a missing text sorts in front
// of all texts.
constexpr int32_t kNoNumber = 0x70000000;
// Leaves room for positions up to 0x0FFFFFFF before the sum in FoldersFirst would overflow a
// signed 32-bit key.
constexpr int32_t kDocumentsAfterFolders = 0x70000000;
constexpr REF_BOOK_TYPE kBookmarksBook = 6;

// Compares instead of subtracting, because a difference such as the lowest int32_t minus 1 does
// not fit in 32 bits.
int ThreeWay(int32_t a, int32_t b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

// Turns a rank of all ones into -1, which then sorts before rank 0.
int32_t Signed(uint32_t value)
{
    return static_cast<int32_t>(value);
}

// The group key of a document: minus the sub-position of its field id.
int32_t GroupOf(const ClDocId& id)
{
    // Negation puts higher sub-positions first: low halves 0, 1 and 3 give keys 0, -1 and -3,
    // sorted as -3, -1, 0.
    return -static_cast<int32_t>(id.GetFieldId() & 0xFFFF);
}

}  // namespace

// std::sort does not keep equal elements in order by itself, so the position key has to settle
// ties. The range counts display positions, and the caller must have filled the keys the chosen
// comparison reads for every record in it.
void ClEngItemList::Sort(int first, int last, Compare compare)
{
    auto three = [compare](const IndexRecord& a, const IndexRecord& b) {
        int c = 0;
        switch (compare) {
        case Compare::kOrder:
            if ((c = ThreeWay(a.m_group, b.m_group)) || (c = ThreeWay(a.m_order, b.m_order)))
                return c;
            break;
        // The position key holds a rank of the order attribute here, put there by SortDocuments,
        // so two records may share it and the number decides last.
        case Compare::kDatabase:
            if ((c = ThreeWay(a.m_order, b.m_order)) || (c = ThreeWay(a.m_group, b.m_group)) ||
                (c = ThreeWay(a.m_position, b.m_position)))
                return c;
            return ThreeWay(Signed(a.m_number), Signed(b.m_number));
        case Compare::kNumber:
            if ((c = ThreeWay(Signed(a.m_number), Signed(b.m_number))))
                return c;
            break;
        case Compare::kText:
            // Once this test has passed, both records have a text or neither has; two without one
            // go on to the position key.
            if (a.m_hasText != b.m_hasText)
                return a.m_hasText ? 1 : -1;
            if (a.m_hasText && (c = StrCmpIC(a.m_text.c_str(), b.m_text.c_str())))
                return c < 0 ? -1 : 1;
            break;
        }
        return ThreeWay(a.m_position, b.m_position);
    };
    std::sort(m_order.begin() + first, m_order.begin() + last,
              [&](const IndexRecord& a, const IndexRecord& b) { return three(a, b) < 0; });
}

// Copies the text, so the source need not outlive the call. Null means no text, while an empty
// string counts as a text and sorts after the records that have none.
void ClEngItemList::SetTextValue(IndexRecord& record, const char* text)
{
    record.m_hasText = text != nullptr;
    record.m_text = text ? text : "";
}

// Runs once a sort is finished, so that ties in the next one keep the order now shown. It also
// replaces the ranks a database order left in the position keys. Order and group keys are kept as
// they are.
void ClEngItemList::Renumber()
{
    m_valueType = ENG_VALUE_NONE;
    for (size_t p = 0; p < m_order.size(); ++p) {
        IndexRecord& record = m_order[p];
        record.m_position = static_cast<int32_t>(p);
        record.m_number = 0;
        SetTextValue(record, nullptr);
    }
}

// Must run before code that takes positions below m_folders for folders, since a mixed order may
// have spread them among the documents. With only one kind of item there is nothing to separate.
void ClEngItemList::FoldersFirst()
{
    if (!m_folders || !m_documents)
        return;
    // The group keys of an earlier order by the order attribute must not
    // put documents before the folders.
    for (IndexRecord& record : m_order) {
        const bool folder = (m_items[static_cast<size_t>(record.m_item)].m_flags & ENG_ITEM_FOLDER) != 0;
        // A folder at position 2 gets key 2 and a document at position 0 gets 0x70000000, so the
        // folder comes first, and within each kind the old order stays.
        record.m_order = folder ? record.m_position : record.m_position + kDocumentsAfterFolders;
        record.m_group = 0;
    }
    Sort(0, GetSize(), Compare::kOrder);
}

void ClEngItemList::SortFoldersByOrderOrName()
{
    // One choice holds for the whole range: either each folder gets an order key or each gets a
    // name, so the comparison never meets a mix.
    const bool byOrder = m_folderStore->IsOrderActual() != 0;
    for (int p = 0; p < m_folders; ++p) {
        IndexRecord& record = m_order[static_cast<size_t>(p)];
        if (byOrder)
            record.m_order = Signed(m_folderStore->GetFolderOrder(GetHandle(p)));
        else
            SetTextValue(record, m_folderStore->GetFolderName(GetHandle(p)));
    }
    m_valueType = byOrder ? ENG_VALUE_NONE : ENG_VALUE_TEXT;
    Sort(0, m_folders, byOrder ? Compare::kOrder : Compare::kText);
}

// Needs the folders at the front of the order array and a folder store. A date order is used only
// while the store's dates are actual; otherwise the folders go by order or name and the result is
// false, which SetIndex reports as S_FALSE.
bool ClEngItemList::SortFolders(int type)
{
    if (type == FLDR_ATTR_NAME || (type == 2 && m_folderStore->IsDateActual())) {
        const bool byName = type == FLDR_ATTR_NAME;
        for (int p = 0; p < m_folders; ++p) {
            IndexRecord& record = m_order[static_cast<size_t>(p)];
            if (byName)
                SetTextValue(record, m_folderStore->GetFolderName(GetHandle(p)));
            else
                record.m_number = m_folderStore->GetFolderDate(GetHandle(p));
        }
        m_valueType = byName ? ENG_VALUE_TEXT : ENG_VALUE_NUMBER;
        Sort(0, m_folders, byName ? Compare::kText : Compare::kNumber);
        return true;
    }
    SortFoldersByOrderOrName();
    // Reached for every other type too, so true means that the order was asked for and was really
    // used.
    return type == FLDR_ATTR_ORDER && m_folderStore->IsOrderActual();
}

HRESULT ClEngItemList::SetIndex(int typeId, int mixed)
{
    // The sorting methods called below use both stores without testing them, so this check has to
    // come first. A store is required only when there are items of its kind.
    if ((m_folders && !m_folderStore) || (m_documents && !m_attrib))
        return E_FAIL;
    if (mixed)
        return SortMixed(typeId);
    FoldersFirst();
    HRESULT result = S_OK;
    if (m_folders && !SortFolders(typeId))
        result = S_FALSE;
    if (m_documents) {
        const HRESULT documents = SortDocuments(typeId, &result);
        if (FAILED(documents)) {
            // The folders may already have moved when the documents fail, so the position keys
            // must be brought up to date here as well. The folders keep their new order despite
            // the error.
            Renumber();
            return documents;
        }
    }
    Renumber();
    return result;
}

HRESULT ClEngItemList::SortMixed(int typeId)
{
    // Tests for failure come before the first key is written, so E_FAIL leaves the displayed order
    // and its keys as they were.
    if (typeId != kOrderAttrib || (m_folders && !m_folderStore->IsOrderActual()))
        return E_FAIL;
    ClAttribBase* order = m_documents ? m_attrib->FindAttrib(kOrderAttrib) : nullptr;
    if (m_documents && (!order || !m_attrib->SetSortIndex(kOrderAttrib)))
        return E_FAIL;
    for (int p = 0; p < GetSize(); ++p) {
        IndexRecord& record = m_order[static_cast<size_t>(p)];
        if (IsFolder(p)) {
            record.m_order = Signed(m_folderStore->GetFolderOrder(GetHandle(p)));
        } else {
            record.m_order = OrderValue(*GetDocId(p), order);
            // Folders keep group 0 and the group is compared first. A document with sub-position 4
            // has group -4 and precedes all folders; those with sub-position 0 mix with them by
            // number, so documents 1 and 3 stand around folder 2.
            record.m_group = GroupOf(*GetDocId(p));
        }
    }
    Sort(0, GetSize(), Compare::kOrder);
    return S_OK;
}

int32_t ClEngItemList::OrderValue(ClDocId id, ClAttribBase* order)
{
    const void* value = m_attrib->_GetDocAttribId(id, order, 0, 0);
    return value ? Signed(LeLoad32(static_cast<const uint8_t*>(value))) : kNoOrderValue;
}

// Picks the source of the keys in a fixed sequence: the order attribute by its stored values, then
// a sort file, then bookmark names, then plain attribute values. It expects the documents behind
// the folders and leaves the renumbering to SetIndex.
HRESULT ClEngItemList::SortDocuments(int typeId, HRESULT* result)
{
    ClAttribBase* attrib = m_attrib->FindAttrib(typeId);
    if (!attrib)
        return E_FAIL;
    const int first = m_folders;
    const int last = GetSize();
    if (typeId == kOrderAttrib) {
        for (int p = first; p < last; ++p) {
            IndexRecord& record = m_order[static_cast<size_t>(p)];
            record.m_order = OrderValue(*GetDocId(p), attrib);
            record.m_group = GroupOf(*GetDocId(p));
        }
        Sort(first, last, Compare::kOrder);
        return S_OK;
    }
    // An empty file name means that the attribute has no sort file, and its values have to be read
    // instead.
    if (*attrib->GetSortFile()) {
        if (!m_attrib->SetSortIndex(typeId))
            return E_FAIL;
        const bool database = typeId == kDatabaseOrderAttrib;
        for (int p = first; p < last; ++p) {
            IndexRecord& record = m_order[static_cast<size_t>(p)];
            const ClDocId& id = *GetDocId(p);
            // Absent documents come first here because the rank is compared as signed; ClDocIdList
            // compares it unsigned and puts them last.
            record.m_order = Signed(m_attrib->GetDocOrder(id));
            record.m_group = database ? GroupOf(id) : 0;
            record.m_number = database ? id.GetRefineFieldId() : 0;
        }
        if (!database) {
            Sort(first, last, Compare::kOrder);
            return S_OK;
        }
        // Equal places in the database order go by the order attribute.
        if (!m_attrib->SetSortIndex(kOrderAttrib))
            return E_FAIL;
        m_valueType = ENG_VALUE_NUMBER;
        // Overwrites the tie-breaker on purpose for this one sort: two documents with rank 4 and
        // equal groups, whose order ranks are 9 and 2, end with the second in front.
        for (int p = first; p < last; ++p)
            m_order[static_cast<size_t>(p)].m_position = Signed(m_attrib->GetDocOrder(*GetDocId(p)));
        Sort(first, last, Compare::kDatabase);
        return S_OK;
    }
    if (attrib->pGetRefBookInfo() && attrib->pGetRefBookInfo()->GetTypeRefBook() == kBookmarksBook) {
        auto* marks = dynamic_cast<DB_DOC_MARK*>(attrib->GetAccRefBook());
        if (!marks)
            return E_FAIL;
        // The caller's result is reset after this sort, so a fallback of the folders is not
        // reported for a bookmark order.
        SortByBookmarkNames(marks);
        *result = S_OK;
        return S_OK;
    }
    return SortByValues(attrib);
}

void ClEngItemList::SortByBookmarkNames(DB_DOC_MARK* marks)
{
    m_valueType = ENG_VALUE_TEXT;
    for (int p = m_folders; p < GetSize(); ++p) {
        IndexRecord& record = m_order[static_cast<size_t>(p)];
        const char* name = marks->GetBookMarkName(GetHandle(p));
        // A missing and an empty name are treated alike, and the title is asked for with field id
        // 0. If that is null too, the record has no text and sorts first.
        if (!name || !*name)
            name = m_attrib->GetAttribByDocId(ClDocId(GetDocId(p)->GetArtId(), 0), ATTR_ID_TITLE, 0);
        SetTextValue(record, name);
    }
    Sort(m_folders, GetSize(), Compare::kText);
}

HRESULT ClEngItemList::SortByValues(ClAttribBase* attrib)
{
    const ATTRIBUTES_TYPE type = attrib->GetType();
    // Other types are refused before any key is written.
    if (type != ATTR_TYPE_TEXT && type != ATTR_TYPE_INT && type != ATTR_TYPE_DATE)
        return E_FAIL;
    const bool text = type == ATTR_TYPE_TEXT;
    m_valueType = text ? ENG_VALUE_TEXT : ENG_VALUE_NUMBER;
    for (int p = m_folders; p < GetSize(); ++p) {
        IndexRecord& record = m_order[static_cast<size_t>(p)];
        const uint8_t* list = m_attrib->GetAttribValue(*GetDocId(p), attrib->GetTypeId());
        const uint8_t* value = nullptr;
        size_t length = 0;
        // Only the first value of a list counts. A null list is never handed to the reader, and
        // the width is 4 bytes for numbers and dates, 0 for texts.
        const bool found = list && ClAttrValueListReader(list, text ? 0 : 4).Next(&value, &length);
        if (text) {
            SetTextValue(record, found ? reinterpret_cast<const char*>(value) : nullptr);
        } else if (!found) {
            // Values 12, none and 5 therefore sort as 5, 12, none.
            record.m_number = kNoNumber;
        } else {
            // Dates are stored with the day in the high byte; their
            // comparable form orders them by year, month and day.
            const uint32_t raw = LeLoad32(value);
            record.m_number = type == ATTR_TYPE_DATE ? clDATE(raw).GetComparableDate() : raw;
        }
    }
    Sort(m_folders, GetSize(), text ? Compare::kText : Compare::kNumber);
    return S_OK;
}

// Shared by both callback forms of SetIndex; the text flag must match what store fills in, as it
// selects the comparison. The attributes store is not needed, because the callback supplies the
// values.
template <typename Callback, typename Store>
HRESULT ClEngItemList::SortByCallback(Callback callback, long user, Store store, bool text)
{
    if (m_folders && !m_folderStore)
        return E_FAIL;
    FoldersFirst();
    if (m_folders)
        SortFoldersByOrderOrName();
    m_valueType = text ? ENG_VALUE_TEXT : ENG_VALUE_NUMBER;
    // The callback gets display positions as they stand after the folders were sorted, so it can
    // pass them to GetDocId or GetHandle. It must not reorder the list, since the records are
    // being filled by position.
    for (int p = m_folders; p < GetSize(); ++p)
        store(m_order[static_cast<size_t>(p)], callback(p, user));
    Sort(m_folders, GetSize(), text ? Compare::kText : Compare::kNumber);
    Renumber();
    // Folders are never sorted by the callback's values, so their mere presence gives S_FALSE.
    return m_folders ? S_FALSE : S_OK;
}

HRESULT ClEngItemList::SetIndex(ENG_ITEM_TEXT_CALLBACK callback, long user)
{
    return SortByCallback(
        callback, user, [this](IndexRecord& record, const char* text) { SetTextValue(record, text); }, true);
}

// The numbers are compared as signed, so a callback value of 0xFFFFFFFF counts as -1 and comes
// before 0.
HRESULT ClEngItemList::SetIndex(ENG_ITEM_NUMBER_CALLBACK callback, long user)
{
    return SortByCallback(
        callback, user, [](IndexRecord& record, uint32_t number) { record.m_number = number; }, false);
}
