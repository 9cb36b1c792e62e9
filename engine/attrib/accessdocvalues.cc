// The values of a document's attributes as value lists and texts, and the
// deletion of given values (attrvaluelist.h holds the list's layout).
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "classlib/services/sfcdate.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/folders/accessfolder.h"
#include "engine/store/attrerror.h"
#include "engine/attrib/attrvaluelist.h"
#include "engine/store/refbookid.h"

namespace {

// The first two codes are set by the entry points before the storage kind is looked at, so an
// unknown attribute is reported ahead of a missing document.
constexpr uint16_t kAttrBadTypeId = 8054;
constexpr uint16_t kAttrBadDocId = 8055;
constexpr uint16_t kAttrBadStorage = 8056;
constexpr uint16_t kAttrRefBookClosed = 8057;
constexpr uint16_t kAttrBadStorageParam = 8060;
// The attribute whose ID list carries only its first value.
constexpr int kHeaderOnlyTypeId = 3;

uint32_t Load32(const void* value)
{
    return LeLoad32(static_cast<const uint8_t*>(value));
}

// A copy of a list handed in, so that building another list in the shared
// buffer cannot change it.
std::vector<uint8_t> CopyList(const void* list)
{
    // Null gives an empty vector, which KeptValues turns back into a null list for its reader.
    // Otherwise the copy takes the 4-byte header and the AttrListLength bytes behind it.
    if (!list)
        return {};
    const auto* bytes = static_cast<const uint8_t*>(list);
    return std::vector<uint8_t>(bytes, bytes + 4 + AttrListLength(bytes));
}

// The values of old, each with its position in old, that no value of
// removed equals; both lists hold values of fixed length (0: counted texts).
template <class Equal>
std::vector<std::pair<const uint8_t*, int>> KeptValues(const std::vector<uint8_t>& old,
                                                       const std::vector<uint8_t>& removed, size_t fixed,
                                                       Equal equal)
{
    // The result points into old, so old must outlive it and stay unchanged. The position counts
    // dropped values too: old 5, 7, 9 with 7 removed gives (5, 0) and (9, 2). One removed value
    // drops every equal value of old.
    std::vector<std::pair<const uint8_t*, int>> kept;
    ClAttrValueListReader values(old.empty() ? nullptr : old.data(), fixed);
    const uint8_t* value;
    size_t length;
    for (int j = 0; values.Next(&value, &length); ++j) {
        bool found = false;
        // The removed list is read from its start again for each old value, so its order does not
        // matter. The predicate gets the removed value first and the old one second.
        ClAttrValueListReader gone(removed.empty() ? nullptr : removed.data(), fixed);
        const uint8_t* other;
        size_t otherLength;
        while (!found && gone.Next(&other, &otherLength))
            found = equal(other, otherLength, value, length);
        if (!found)
            kept.emplace_back(value, j);
    }
    return kept;
}

}  // namespace

int ACCESS_DOC_ATTRIBUTES::CheckSizeBuf(int n)
{
    // A negative count, or 0xFFFF, which is -1 in 16 bits, means no values. Larger counts are cut
    // to kAttrMaxIdValues, so a list may hold fewer values than the record.
    if (n < 0 || n == 0xFFFF)
        return 0;
    return n > kAttrMaxIdValues ? kAttrMaxIdValues : n;
}

const uint8_t* ACCESS_DOC_ATTRIBUTES::GetAttribValue(ClDocId id, int typeId)
{
    ClAttribBase* attrib = FindAttrib(typeId);
    if (!attrib) {
        AttrSetErrorCode(kAttrBadTypeId, nullptr);
        return nullptr;
    }
    if (!GetHandlDoc(id)) {
        AttrSetErrorCode(kAttrBadDocId, nullptr);
        return nullptr;
    }
    // Storage kinds other than DIR_STG_VAL, unknown ones included, go to GetDocAttribIDValue,
    // which sets the error for those it cannot serve. The list returned must be copied before
    // another list or text is built.
    if (attrib->GetDirStg() == DIR_STG_VAL)
        return GetDocAttribVALValue(id, typeId);
    return GetDocAttribIDValue(id, attrib);
}

const uint8_t* ACCESS_DOC_ATTRIBUTES::GetDocAttribVALValue(ClDocId id, int typeId)
{
    ClAttribBase* attrib = FindAttrib(typeId);
    if (!attrib)
        return nullptr;
    const ATTRIBUTES_TYPE type = attrib->GetType();
    if (type != ATTR_TYPE_TEXT && type != ATTR_TYPE_FILE && type != ATTR_TYPE_INT && type != ATTR_TYPE_DATE)
        return nullptr;
    // With noFallback 0 this call may change id to the document's field-0 record, and the reads
    // below then use that record. The parameter is a copy, so the caller's id stays as it was.
    const int count = _GetDocAttribNum(id, attrib, 0);
    ClAttrValueListWriter list;
    for (int i = 0; i < count; ++i) {
        const void* value = _GetDocAttribId(id, attrib, i, 0);
        if (!value)
            continue;
        bool added = true;
        if (type == ATTR_TYPE_TEXT || type == ATTR_TYPE_FILE) {
            const char* text = static_cast<const char*>(value);
            if (*text)
                added = list.AddText(text, std::strlen(text));
        } else if (type == ATTR_TYPE_INT || Load32(value) != 0) {
            // A zero integer is a value and is listed, while a zero date means no date and is left
            // out: stored 0 and 5 give two entries for an integer attribute, one for a date
            // attribute.
            added = list.AddU32(Load32(value));
        }
        // The list ends at the first value the writer refuses. The count written by Finish is that
        // of the values added, not of those stored.
        if (!added)
            break;
    }
    return list.Finish(list.Values());
}

const uint8_t* ACCESS_DOC_ATTRIBUTES::GetDocAttribIDValue(ClDocId id, ClAttribBase* attrib)
{
    ClAttrValueListWriter list;
    const DIR_STG kind = attrib->GetDirStg();
    if (kind == DIR_STG_ID16 || kind == DIR_STG_ID32) {
        // For this attribute the header takes the id itself where other lists have their count: a
        // first id of 12 gives Finish(12) with no values behind it, so readers must not take it as
        // a count. It is answered before the reference-book test and so works with the book
        // closed.
        if (attrib->GetTypeId() == kHeaderOnlyTypeId) {
            const int count = _GetDocAttribNum(id, attrib, 0);
            const void* first = count > 0 ? _GetDocAttribId(id, attrib, 0, 0) : nullptr;
            return list.Finish(first ? Load32(first) : 0);
        }
        if (!attrib->IsRefBookActive()) {
            AttrSetErrorCode(kAttrRefBookClosed, nullptr);
            return list.Clear();
        }
        const int count = CheckSizeBuf(_GetDocAttribNum(id, attrib, 0));
        for (int i = 0; i < count; ++i) {
            const void* value = _GetDocAttribId(id, attrib, i, 0);
            // Ids of 16-bit storage arrive widened in one shared 32-bit word, so each is used
            // before the next is fetched. Zero ids are skipped and not counted.
            if (value && Load32(value) != 0 && !list.AddU32(Load32(value)))
                break;
        }
        return list.Finish(list.Values());
    }
    if (kind == DIR_STG_FOLDERS) {
        if (!attrib->IsRefBookActive()) {
            AttrSetErrorCode(kAttrRefBookClosed, nullptr);
            return list.Clear();
        }
        // The answer is the array given.
        REF_BOOK_ID_ARRAY ids;
        // Folder membership is asked of the reference book, not read from the document's record.
        attrib->GetAccRefBook()->GetAllParentIdByDocId(id, nullptr, &ids, 4);
        const int count = CheckSizeBuf(static_cast<int>(ids.GetSize()));
        for (int i = 0; i < count; ++i) {
            // Entries of this list are 6-byte keys, not the 4-byte ids of the other kinds, so a
            // reader must use that length.
            uint8_t key[6];
            ids[i].GetBuff(key);
            if (!list.AddBytes(key, sizeof key))
                break;
        }
        return list.Finish(list.Values());
    }
    AttrSetErrorCode(kAttrBadStorage, nullptr);
    return list.Clear();
}

const char* ACCESS_DOC_ATTRIBUTES::GetAttribByDocId(ClDocId id, int typeId, char sep)
{
    return AttribText(id, typeId, sep, false);
}

const char* ACCESS_DOC_ATTRIBUTES::GetAttribTextList(ClDocId id, int typeId)
{
    return AttribText(id, typeId, 0, true);
}

const char* ACCESS_DOC_ATTRIBUTES::AttribText(ClDocId id, int typeId, char sep, bool list)
{
    ClAttribBase* attrib = FindAttrib(typeId);
    if (!attrib) {
        AttrSetErrorCode(kAttrBadTypeId, nullptr);
        return "";
    }
    if (!GetHandlDoc(id)) {
        AttrSetErrorCode(kAttrBadDocId, nullptr);
        return "";
    }
    // Folder attributes have no text form here and give the empty text without an error. An
    // unknown storage kind sets 8060, where the value-list path sets 8056.
    switch (attrib->GetDirStg()) {
    case DIR_STG_ID16:
    case DIR_STG_ID32:
        return GetAttribText_ID_STG(id, attrib, sep, list);
    case DIR_STG_VAL:
        return GetAttribText_VAL_STG(id, attrib, sep, list);
    case DIR_STG_FOLDERS:
        return "";
    default:
        AttrSetErrorCode(kAttrBadStorageParam, nullptr);
        return "";
    }
}

const char* ACCESS_DOC_ATTRIBUTES::GetAttribText_VAL_STG(ClDocId id, ClAttribBase* attrib, char sep, bool list)
{
    ClAttrTextWriter text;
    const ATTRIBUTES_TYPE type = attrib->GetType();
    const int count = _GetDocAttribNum(id, attrib, 0);
    std::string piece;
    for (int i = 0; i < count; ++i) {
        const void* value = _GetDocAttribId(id, attrib, i, 0);
        if (!value)
            continue;
        piece.clear();
        if (type == ATTR_TYPE_TEXT || type == ATTR_TYPE_FILE) {
            piece = static_cast<const char*>(value);
            if (piece.empty())
                continue;
        } else if (type == ATTR_TYPE_INT) {
            // Integers are shown signed, so a stored 0xFFFFFFFF reads "-1", and zero is written as
            // "0".
            piece = std::to_string(static_cast<int32_t>(Load32(value)));
        } else if (type == ATTR_TYPE_DATE) {
            const clDATE date(Load32(value));
            if (date.IsEmpty())
                continue;
            char buffer[32];
            piece = date.strGetDate(".", buffer, FALSE);
        } else {
            // The type is the same for every value, so a type with no text form ends the loop at
            // once and the text stays empty.
            break;
        }
        // A value and its separator go in whole or not at all; a list's
        // separator is the value's NUL, and the writer's closing NUL after
        // the last one is the empty text that ends the list.
        if (sep || list)
            piece += sep;
        if (!text.Append(piece.data(), piece.size()))
            break;
    }
    // Each value was added with its separator behind it, so one is left over: "a" and "b" with a
    // comma give "a,b," and then "a,b". This also holds when the loop stopped early, because a
    // refused piece adds nothing. A list has sep 0 and keeps its last NUL.
    if (sep && text.Length() > 0)
        text.DropLast();
    return text.Text();
}

const char* ACCESS_DOC_ATTRIBUTES::GetAttribText_ID_STG(ClDocId id, ClAttribBase* attrib, char sep, bool list)
{
    ClAttrTextWriter text;
    if (!attrib->IsIdStg()) {
        AttrSetErrorCode(kAttrBadStorage, nullptr);
        return text.Text();
    }
    if (!attrib->IsRefBookActive()) {
        AttrSetErrorCode(kAttrRefBookClosed, nullptr);
        return text.Text();
    }
    ACCESS_FOLDER* book = attrib->GetAccRefBook();
    const int count = _GetDocAttribNum(id, attrib, 0);
    std::string piece;
    for (int i = 0; i < count; ++i) {
        const void* value = _GetDocAttribId(id, attrib, i, 0);
        if (!value)
            continue;
        REF_BOOK_ID item;
        item.SetId(Load32(value));
        // The record holds only ids; the text comes from the reference book's item name. Items
        // without a name are passed over.
        const char* name = book->GetRefItemName(item);
        if (!name || !*name)
            continue;
        piece.clear();
        // Here the separator goes before a value, and only once text is present, so a skipped item
        // leaves no doubled separator: names "A", none, "B" with a semicolon give "A;B".
        if (sep && text.Length() > 0)
            piece += sep;
        piece += name;
        if (list)
            piece += '\0';
        if (!text.Append(piece.data(), piece.size()))
            break;
    }
    return text.Text();
}

int ACCESS_DOC_ATTRIBUTES::DeleteDocAttribValues(ClDocId id, int typeId, const void* list)
{
    ClAttribBase* attrib = FindAttrib(typeId);
    if (!attrib) {
        AttrSetErrorCode(kAttrBadTypeId, nullptr);
        return false;
    }
    if (!GetHandlDoc(id)) {
        AttrSetErrorCode(kAttrBadDocId, nullptr);
        return false;
    }
    // Folder attributes answer true with nothing changed, as their values are not kept in the
    // record.
    switch (attrib->GetDirStg()) {
    case DIR_STG_ID16:
    case DIR_STG_ID32:
        return DeleteDocAttribIDValues(id, typeId, list);
    case DIR_STG_VAL:
        return DeleteDocAttribVALValues(id, typeId, list);
    case DIR_STG_FOLDERS:
        return true;
    default:
        AttrSetErrorCode(kAttrBadStorage, nullptr);
        return false;
    }
}

int ACCESS_DOC_ATTRIBUTES::DeleteDocAttribVALValues(ClDocId id, int typeId, const void* list)
{
    ClAttribBase* attrib = FindAttrib(typeId);
    if (!attrib)
        return false;
    // The given list may itself lie in the shared buffer, for instance as a result of
    // GetAttribValue, so it is copied before the current values are built there. Those are copied
    // in turn, before the record is cleared, because the kept values are written back from that
    // copy.
    const std::vector<uint8_t> removed = CopyList(list);
    const std::vector<uint8_t> old = CopyList(GetDocAttribVALValue(id, typeId));
    if (!CleareDocAttrib(id, attrib, -1))
        return false;
    const ATTRIBUTES_TYPE type = attrib->GetType();
    if (old.empty() || (type != ATTR_TYPE_TEXT && type != ATTR_TYPE_DATE))
        return true;
    const size_t fixed = type == ATTR_TYPE_TEXT ? 0 : 4;
    const auto equal = [type](const uint8_t* a, size_t aLength, const uint8_t* b, size_t bLength) {
        // Texts are equal only when length and bytes agree, so case and trailing spaces count.
        // Dates are compared through clDATE rather than by their raw numbers.
        if (type == ATTR_TYPE_TEXT)
            return aLength == bLength && std::memcmp(a, b, aLength) == 0;
        return clDATE(Load32(a)).CompareDate(clDATE(Load32(b))) == 0;
    };
    // Kept values return to their list positions instead of closing up: with the second of three
    // removed, the others go to positions 0 and 2. SetDocAttrib takes no document id and writes to
    // the current record, so nothing in this loop may move to another document.
    for (const auto& [value, j] : KeptValues(old, removed, fixed, equal))
        SetDocAttrib(value, attrib, j);
    return true;
}

int ACCESS_DOC_ATTRIBUTES::DeleteDocAttribIDValues(ClDocId id, int typeId, const void* list)
{
    ClAttribBase* attrib = FindAttrib(typeId);
    if (!attrib)
        return false;
    const std::vector<uint8_t> removed = CopyList(list);
    // Both copies are made before the clearing, in the same order as for direct values and for the
    // same reason.
    const std::vector<uint8_t> old = CopyList(GetDocAttribIDValue(id, attrib));
    if (!CleareDocAttrib(id, attrib, -1))
        return false;
    // Ids are compared as whole 32-bit numbers, which suits both id widths since 16-bit ids are
    // listed widened.
    const auto equal = [](const uint8_t* a, size_t, const uint8_t* b, size_t) { return Load32(a) == Load32(b); };
    for (const auto& [value, j] : KeptValues(old, removed, 4, equal))
        SetDocAttrib(value, attrib, j);
    return true;
}
