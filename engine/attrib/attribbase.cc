/*
 * Loads an attribute's definition from an ini section or a built-in table, converts its values
 * between text and stored bytes, and carries folder changes in its reference book over to the
 * attributes store. Init has to come first, because it sets the value type and storage kind on
 * which the conversions and the callbacks branch. When a book is named, AttachRefBook takes its
 * store and, for storage kinds other than 3, registers the static callbacks with this object as
 * user pointer. Folder changes then arrive in OnAttachDoc and OnDetachDoc, which turn folder ids
 * or names into values and write them to the document or delete them.
 */
#include "engine/attrib/attribbase.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "classlib/services/errchain.h"
#include "classlib/services/sfcdate.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/folders/accessfolder.h"
#include "engine/store/attrerror.h"
#include "engine/attrib/attrvaluelist.h"
#include "engine/attrib/defparam.h"
#include "engine/store/refbookid.h"
#include "platform/win/lebytes.h"

namespace {

constexpr uint16_t kAttrSortFileName = 8028;
constexpr uint16_t kAttrNoTypeId = 8052;
constexpr uint16_t kAttrBadType = 8054;
constexpr uint16_t kAttrRefBookNotAttached = 8061;
constexpr uint16_t kAttrNoFixedLength = 8561;

// strtoul with base 0 as a 32-bit library has it: a value past 32 bits
// gives all ones, a negative one its 32-bit two's complement.
uint32_t StrToU32(const char* text)
{
    // Blanks and the sign are taken off here so that strtoull sees the magnitude, and the 32-bit
    // limit is tested before the sign is applied.
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise be taken for this call's.
    errno = 0;
    // Base 0 reads the base from the prefix: "10" gives 10, "0x10" gives 16 and "010" gives 8.
    // Text without digits gives 0.
    const unsigned long long magnitude = std::strtoull(p, nullptr, 0);
    if (errno == ERANGE || magnitude > 0xFFFFFFFFull)
        return 0xFFFFFFFFu;
    const auto value = static_cast<uint32_t>(magnitude);
    // Unsigned subtraction wraps as wanted: "-1" gives 0xFFFFFFFF and "-2" gives 0xFFFFFFFE.
    return negative ? 0u - value : value;
}

// Replaces the two-character sequences "\r" and "\n" by CR and LF in place.
void UnescapeLineBreaks(char* text)
{
    // Working in place is possible because out cannot overtake in: two characters read become one
    // written. The four characters a\nb end as three, with LF in the middle. A backslash before
    // another character is copied as it is.
    char* out = text;
    for (const char* in = text; *in; ++in) {
        if (in[0] == '\\' && (in[1] == 'r' || in[1] == 'n')) {
            *out++ = in[1] == 'r' ? '\r' : '\n';
            ++in;
        } else {
            *out++ = *in;
        }
    }
    *out = 0;
}

// Overwrites the text with four little-endian bytes, so 258 becomes 2, 1, 0, 0. The result has no
// terminating zero and must not be read as a string afterwards. With too small a buffer the text
// stays untouched.
bool Put4(char* text, size_t capacity, uint32_t value)
{
    if (capacity < 4)
        return false;
    LeStore32(reinterpret_cast<uint8_t*>(text), value);
    return true;
}

// Compares instead of subtracting, since a difference of two 32-bit values can overflow and turn
// the sign round.
int ThreeWay(auto a, auto b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace

ClAttribBase::~ClAttribBase()
{
    SetRefBook(nullptr);
}

int32_t ClAttribBase::Release()
{
    // The count is copied to a local because the member no longer exists after delete this.
    const int32_t count = --m_refCount;
    if (count <= 0)
        delete this;
    return count;
}

// Takes over a reference that the caller already holds and adds none itself; the reference on the
// previous store is given back. Passing null just lets go of the current store, as Init and the
// destructor do.
void ClAttribBase::SetRefBook(ACCESS_FOLDER* store)
{
    if (m_refBook && m_refBook != store)
        m_refBook->Release();
    m_refBook = store;
}

bool ClAttribBase::SetType(int type)
{
    if (type >= ATTR_TYPE_TEXT && type <= ATTR_TYPE_STRING) {
        m_type = type;
        return true;
    }
    m_type = 0;
    return false;
}

// Stops at the first entry that is missing or invalid, and the fields read up to then keep their
// new values, so a definition whose Init failed is only partly filled.
bool ClAttribBase::Init(ACCESS_DOC_ATTRIBUTES* store, ISrvIniData* ini)
{
    // A repeated Init must give back the earlier book's reference before the new section is read.
    SetRefBook(nullptr);
    m_refBookInfo = nullptr;
    m_store = store;
    const char* typeId = ReadDefParam(ini, "TypeId");
    if (!*typeId) {
        AttrSetErrorCode(kAttrNoTypeId, nullptr);
        return false;
    }
    m_typeId = std::atoi(typeId);
    m_typeName = ReadDefParam(ini, "TypeName");
    if (!SetType(ReadDefInt(ini, "Type"))) {
        AttrSetErrorCode(kAttrBadType, nullptr);
        return false;
    }
    if (m_type == ATTR_TYPE_FILE) {
        m_keyStorage = ReadDefParam(ini, "Storage");
        m_storageId = static_cast<uint16_t>(ReadDefInt(ini, "StorageId"));
    }
    // The storage kind has to be known before AttachRefBook runs, which decides by it whether to
    // register the callbacks.
    m_dirStg = ReadDefInt(ini, "ValueStg");
    m_keyRefBook = ReadDefParam(ini, "RefBook");
    if (!m_keyRefBook.empty() && !AttachRefBook(ini, m_keyRefBook.c_str()))
        return false;
    m_sortType = ReadDefInt(ini, "SortType");
    if (m_sortType != 0)
        m_defaultSort = ReadDefFlag(ini, "DefaultSort");
    m_sortFile = ReadDefParam(ini, "FileSort");
    // A sorted attribute must name its sort file; with sort type 0 the name may be empty.
    if (m_sortType != 0 && m_sortFile.empty()) {
        AttrSetErrorCode(kAttrSortFileName, nullptr);
        return false;
    }
    m_idleCache = ReadDefFlag(ini, "IdleCacheFlag");
    return true;
}

// Built-in attributes hold their values themselves and have no reference book. Of the four, the
// title alone gets a sort type and sort file; the path gets a storage key and id in their place.
bool ClAttribBase::Init(ACCESS_DOC_ATTRIBUTES* store, int id)
{
    m_store = store;
    m_typeId = id;
    m_dirStg = DIR_STG_VAL;
    switch (id) {
    case ATTR_ID_TITLE:
        m_typeName = "TITLE";
        m_type = ATTR_TYPE_TEXT;
        m_sortType = 1;
        m_sortFile = "SName.dat";
        return true;
    case ATTR_ID_PATH:
        m_typeName = "PATH";
        m_type = ATTR_TYPE_FILE;
        m_keyStorage = "FileStorage";
        m_storageId = 1;
        return true;
    case ATTR_ID_REVISION:
        m_typeName = "REVISION";
        m_type = ATTR_TYPE_INT;
        return true;
    case ATTR_ID_SYSTEMFLAG:
        m_typeName = "SYSTEMFLAG";
        m_type = ATTR_TYPE_INT;
        return true;
    default:
        AttrSetErrorCode(kAttrBadType, nullptr);
        return false;
    }
}

// Looks in the store's list first, so attributes naming the same book share one definition; a
// newly read one is added to that list for later lookups. If the definition yields no folder
// store, the result is false, yet the definition stays in the list.
bool ClAttribBase::AttachRefBook(ISrvIniData* ini, const char* key)
{
    if (!m_store)
        return false;
    ClRefBookInfoArr& books = m_store->GetRefBookList();
    ClRefBookInfo* info = books.FindRefBookInfo(key);
    if (!info) {
        info = AttachRefBookDef(ini, key);
        if (!info) {
            AttrSetErrorCode(kAttrRefBookNotAttached, nullptr);
            return false;
        }
        books.Add(info);
    }
    ACCESS_FOLDER* store = info->pGetAccFldr();
    if (!store)
        return false;
    m_refBookInfo = info;
    // SetRefBook adds no reference of its own, so the one this object will hold is taken here.
    store->AddRef();
    SetRefBook(store);
    store->SetDBID(m_store->GetDBID());
    // Kind 3 keeps no values of its own that would have to follow the folders, so it needs no
    // callbacks.
    if (m_dirStg != DIR_STG_FOLDERS) {
        store->SetDetachDocCallback(_OnDetachDoc, this);
        store->SetAttachDocCallback(_OnAttachDoc, this);
    }
    return true;
}

bool ClAttribBase::IsRefBookActive() const
{
    return m_refBook && m_refBook->IsDbOpen(nullptr, ACC_OPEN_DEFAULT);
}

int32_t ClAttribBase::EnableOnDetachDoc(int32_t enable)
{
    const int32_t before = m_onDetach;
    m_onDetach = enable;
    return before;
}

int32_t ClAttribBase::EnableOnAttachDoc(int32_t enable)
{
    const int32_t before = m_onAttach;
    m_onAttach = enable;
    return before;
}

bool ClAttribBase::Str2Internal(char* text, size_t capacity) const
{
    if (!text)
        return false;
    switch (m_dirStg) {
    case DIR_STG_ID16: {
        const uint32_t value = StrToU32(text);
        // A 16-bit id above 65535 is refused, so "70000" fails. All ones is let through and stored
        // as 0xFFFF, which makes "-1" a valid entry; Internal2Str widens it again.
        if (value > 0xFFFF && value != 0xFFFFFFFFu)
            return false;
        return Put4(text, capacity, value & 0xFFFF);
    }
    case DIR_STG_ID32:
        return Put4(text, capacity, StrToU32(text));
    case DIR_STG_VAL:
    case DIR_STG_FOLDERS:
        switch (m_type) {
        case ATTR_TYPE_TEXT:
            UnescapeLineBreaks(text);
            return true;
        case ATTR_TYPE_DATE: {
            clDATE date;
            // The date is parsed completely before Put4 writes over the text it came from.
            if (capacity < 4 || !date.LoadDate(text))
                return false;
            return Put4(text, capacity, date.GetBufDate());
        }
        case ATTR_TYPE_INT:
        case ATTR_TYPE_UINT:
            return Put4(text, capacity, StrToU32(text));
        case ATTR_TYPE_FILE:
        case ATTR_TYPE_STRING:
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

// Picks the text form by storage kind first and looks at the value type only when values are
// stored directly. Nothing is written to out unless the whole text fits.
bool ClAttribBase::Internal2Str(const void* value, char* out, unsigned size) const
{
    if (!out)
        return false;
    char number[32];
    const char* text = number;
    const auto* bytes = static_cast<const uint8_t*>(value);
    if (!bytes) {
        text = "";
    } else if (m_dirStg == DIR_STG_ID16) {
        const uint16_t id = LeLoad16(bytes);
        // 0xFFFF is the short form of all ones and is printed as 4294967295, which Str2Internal
        // accepts and turns back into 0xFFFF.
        std::snprintf(number, sizeof number, "%u", id == 0xFFFF ? 0xFFFFFFFFu : id);
    } else if (m_dirStg == DIR_STG_ID32) {
        std::snprintf(number, sizeof number, "%u", LeLoad32(bytes));
    } else if (m_dirStg == DIR_STG_VAL || m_dirStg == DIR_STG_FOLDERS) {
        if (m_type == ATTR_TYPE_INT || m_type == ATTR_TYPE_UINT) {
            // Signed numbers are printed unsigned too: a stored -1 appears as 4294967295, and
            // StrToU32 reads that back to the same four bytes.
            std::snprintf(number, sizeof number, "%u", LeLoad32(bytes));
        } else if (m_type == ATTR_TYPE_DATE) {
            const clDATE date(LeLoad32(bytes));
            // An empty date skips the validity check, so a document without a date can still be
            // shown.
            if (!date.IsEmpty() && !date.CheckDate())
                return false;
            date.strGetDate("/", number, FALSE);
        } else {
            text = static_cast<const char*>(value);
        }
    } else {
        return false;
    }
    const size_t length = std::strlen(text);
    // The terminating zero counts towards size: the ten digits of 4294967295 need 11 bytes.
    if (length + 1 > size)
        return false;
    std::memcpy(out, text, length + 1);
    return true;
}

// Both values must have four readable bytes. The bytes FF FF FF FF compared with 1 give -1 for
// type 2 and 1 for type 4. A result of 0 can mean equal or not comparable.
int ClAttribBase::CompareAttrib(const void* a, const void* b) const
{
    if (!a || !b || (m_type != ATTR_TYPE_INT && m_type != ATTR_TYPE_UINT && m_type != ATTR_TYPE_DATE))
        return 0;
    const uint32_t x = LeLoad32(static_cast<const uint8_t*>(a));
    const uint32_t y = LeLoad32(static_cast<const uint8_t*>(b));
    switch (m_type) {
    case ATTR_TYPE_INT:
        return ThreeWay(static_cast<int32_t>(x), static_cast<int32_t>(y));
    case ATTR_TYPE_UINT:
        return ThreeWay(x, y);
    case ATTR_TYPE_DATE:
        return clDATE(x).CompareDate(clDATE(y));
    default:
        return 0;
    }
}

// For id storage the length follows the storage kind and not the value type: a text attribute kept
// as 32-bit ids has length 4.
int ClAttribBase::GetAttribFixLen() const
{
    switch (m_dirStg) {
    case DIR_STG_ID16:
        return 2;
    case DIR_STG_VAL:
        return m_type == ATTR_TYPE_INT || m_type == ATTR_TYPE_DATE || m_type == ATTR_TYPE_UINT ? 4 : 0;
    case DIR_STG_ID32:
        return 4;
    default:
        AttrSetErrorCode(kAttrNoFixedLength, nullptr);
        return -1;
    }
}

void ClAttribBase::_OnDetachDoc(ACCESS_FOLDER* folder, int count, const uint32_t* folders, uint32_t doc, void* user)
{
    if (user)
        static_cast<ClAttribBase*>(user)->OnDetachDoc(folder, count, folders, doc);
}

void ClAttribBase::_OnAttachDoc(ACCESS_FOLDER* folder, int count, const uint32_t* folders, uint32_t doc, void* user)
{
    if (user)
        static_cast<ClAttribBase*>(user)->OnAttachDoc(folder, count, folders, doc);
}

namespace {

// A folder's id as an attribute value: its low part, -1 for the root.
uint32_t FolderValue(ACCESS_FOLDER* folder, uint32_t address)
{
    // The root's all-ones value is the same one that the text "-1" gives in Str2Internal.
    const REF_BOOK_ID id = folder->GetFolderId(address);
    return id == ROOT_BOOK_ID ? 0xFFFFFFFFu : id.GetLowId();
}

}  // namespace

// Builds one list with a value for the document's former folders and has the store delete those
// values. Ids go in as four bytes for both id kinds, names as text or as a date.
void ClAttribBase::OnDetachDoc(ACCESS_FOLDER* folder, int count, const uint32_t* folders, uint32_t doc)
{
    if (!m_onDetach || folder != m_refBook || count <= 0 || !folders || !m_store)
        return;
    const ClDocId id = folder->GetDocId(doc);
    if (id.IsUndef() || m_dirStg == DIR_STG_FOLDERS)
        return;
    if (m_dirStg == DIR_STG_VAL && m_type != ATTR_TYPE_TEXT && m_type != ATTR_TYPE_DATE)
        return;
    ClAttrValueListWriter list;
    for (int i = 0; i < count; ++i) {
        if (IsIdStg()) {
            list.AddU32(FolderValue(folder, folders[i]));
            continue;
        }
        const char* text = folder->GetFldrText(folders[i], FLDR_ATTR_NAME);
        if (!text)
            text = "";
        if (m_type == ATTR_TYPE_TEXT) {
            list.AddText(text, std::strlen(text));
        } else {
            clDATE date;
            date.LoadDate(text);
            list.AddU32(date.GetBufDate());
        }
    }
    // The list lies in the process-wide buffer, so it is passed on before another list or text can
    // overwrite it.
    const uint8_t* values = list.Finish(list.Values());
    m_store->DeleteDocAttribValues(id, m_typeId, values);
}

void ClAttribBase::OnAttachDoc(ACCESS_FOLDER* folder, int count, const uint32_t* folders, uint32_t doc)
{
    if (!m_onAttach || folder != m_refBook || count <= 0 || !folders || !m_store)
        return;
    ClDocId id = folder->GetDocId(doc);
    if (id.IsUndef() || m_dirStg == DIR_STG_FOLDERS)
        return;
    // The values go to the current record of the attributes store: it must
    // be this document's, or they would land on another document.
    if (!m_store->FindArticle(id))
        return;
    // New values are numbered on from the present count: with before at 2 and three folders, the
    // indexes passed are 2, 3 and 4.
    const int before = m_store->_GetDocAttribNum(id, this, 1);
    for (int i = 0; i < count; ++i) {
        if (IsIdStg()) {
            uint8_t value[4];
            LeStore32(value, FolderValue(folder, folders[i]));
            m_store->SetDocAttrib(value, this, before + i);
            continue;
        }
        const char* text = folder->GetFldrText(folders[i], FLDR_ATTR_NAME);
        // Room for a 4-byte result however short the name.
        const size_t length = text ? std::strlen(text) : 0;
        // Str2Internal converts in place, so it gets a copy and the folder's own name stays
        // unchanged. The zero fill also supplies the terminator.
        std::vector<char> buffer(std::max<size_t>(length + 1, 4), 0);
        if (length)
            std::memcpy(buffer.data(), text, length);
        if (Str2Internal(buffer.data(), buffer.size()))
            m_store->SetDocAttrib(buffer.data(), this, before + i);
    }
}
