// Reference-book ids: the stable names of the items of a reference book
// (folders, numbers, dates, binders, bookmarks, words), independent of the
// record addresses the record database gives them.
//
// REF_BOOK_ID is a (16-bit high, 32-bit low) pair; the empty id is (0, 0),
// a tree's root is (0xFFFF, 0xFFFFFFFF), the largest id. It is also a leaf
// of the query logic tree (the documents of one folder). As a document id
// the low part is the document number and the high part the field number.
//
// Key form, stored as a folder's "FolderID", the SYSTEM record's "Reserved"
// and the keys of the id index: 6 bytes, big-endian, so that comparing two
// key forms byte by byte gives the order of Compare.
//
//   OFFSET  SIZE  MEANING
//   0       2     high part, most significant byte first
//   2       4     low part, most significant byte first
//
// Archive form (little-endian, through CArchive): u16 high, u32 low.
// FULL_REF_BOOK_ID_ARR archives as a u32 count followed by that many ids;
// neither store nor field is written.
//
// FULL_REF_BOOK_ID adds the store the id belongs to, on which it holds one
// reference (ACCESS_DOC_BASE::AddRef / Release) for as long as it names it,
// and a free 32-bit field for its user.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/model/docid.h"
#include "common/model/fndlogicobj.h"
#include "platform/framework/archive.h"
#include "platform/framework/carray.h"

class ACCESS_DOC_BASE;

#pragma pack(push, 1)
// The id passed by value: high part, then low part, no padding.
struct sBOOK_ID {
    uint16_t m_high;
    uint32_t m_low;
};
#pragma pack(pop)
static_assert(sizeof(sBOOK_ID) == 6, "an sBOOK_ID is 6 packed bytes");

// The key that the base definition reader reads a store's open mode from.
inline constexpr char kKeyOpenMode[] = "OpenMode";

class REF_BOOK_ID : public ClFndLogicObj {
public:
    static constexpr unsigned int kKeySize = 6;

    REF_BOOK_ID() = default;
    REF_BOOK_ID(const REF_BOOK_ID& other) : ClFndLogicObj(other), m_high(other.m_high), m_low(other.m_low) {}
    explicit REF_BOOK_ID(uint32_t id) { SetId(id); }
    explicit REF_BOOK_ID(const ClDocId* id) { SetId(id); }
    explicit REF_BOOK_ID(sBOOK_ID id) { SetId(id); }
    REF_BOOK_ID& operator=(const REF_BOOK_ID& other)
    {
        SetId(other);
        return *this;
    }

    // True when other is a REF_BOOK_ID that compares equal.
    int IsEqual(const ClFndLogicObj& other) const override;
    uint64_t GetKey() const override { return uint64_t{m_high} << 32 | m_low; }
    // Both parts 0.
    virtual void EmptyId();

    void SetId(const REF_BOOK_ID& other) { SetId(other.m_high, other.m_low); }
    void SetId(sBOOK_ID id) { SetId(id.m_high, id.m_low); }
    // All ones gives the root id; any other value (0, value).
    void SetId(uint32_t id);
    // (field number, document number) of a document id.
    void SetId(const ClDocId* id);
    // Reads the 6-byte key form.
    void SetId(const void* buffer);
    // Reads the key form from a stored value of length bytes; a value of
    // fewer than 6 bytes (a short or empty stored field) gives the empty id.
    void SetId(const void* buffer, size_t length);

    // Writes the 6-byte key form; returns 6.
    unsigned int GetBuff(void* buffer) const;
    unsigned int GetSizeBuff() const { return kKeySize; }

    bool IsEmpty() const { return m_high == 0 && m_low == 0; }
    // Adds n to the low part; the high part is never carried into.
    REF_BOOK_ID& operator+=(uint32_t n)
    {
        m_low += n;
        return *this;
    }
    uint16_t GetHightId() const { return m_high; }
    uint32_t GetLowId() const { return m_low; }
    sBOOK_ID GetBookId() const { return {m_high, m_low}; }

    // -1, 0 or 1: the high parts, then the low parts, both unsigned.
    int Compare(const REF_BOOK_ID* other) const;
    bool operator==(const REF_BOOK_ID& other) const { return Compare(&other) == 0; }
    bool operator!=(const REF_BOOK_ID& other) const { return Compare(&other) != 0; }

    // (low part, high part shifted left by 16): sub-position 0.
    operator ClDocId() const;

    // Stores or loads the 6-byte archive form by the archive's direction.
    void SerializeObj(CArchive& ar);

protected:
    REF_BOOK_ID(uint16_t high, uint32_t low) : m_high(high), m_low(low) {}
    void SetId(uint16_t high, uint32_t low)
    {
        m_high = high;
        m_low = low;
    }

private:
    uint16_t m_high = 0;
    uint32_t m_low = 0;
};

class FULL_REF_BOOK_ID : public REF_BOOK_ID {
public:
    FULL_REF_BOOK_ID() = default;
    FULL_REF_BOOK_ID(const REF_BOOK_ID& id, ACCESS_DOC_BASE* store);
    FULL_REF_BOOK_ID(uint16_t high, uint32_t low, ACCESS_DOC_BASE* store);
    FULL_REF_BOOK_ID(const FULL_REF_BOOK_ID& other);
    // Takes the other's store before letting go of its own, so that
    // assigning an id to itself (or to one whose store only it holds)
    // keeps the store alive.
    FULL_REF_BOOK_ID& operator=(const FULL_REF_BOOK_ID& other);
    ~FULL_REF_BOOK_ID() override;

    // Releases the store (which may destroy it) and zeroes the id; the
    // field keeps its value.
    void EmptyId() override;

    // Releases the old store and holds a reference on the new one.
    void SetAccDocBase(ACCESS_DOC_BASE* store);
    ACCESS_DOC_BASE* GetAccDocBase() const { return m_store; }
    bool IsValid() const { return m_store != nullptr; }
    void SetField(uint32_t field) { m_field = field; }
    uint32_t GetField() const { return m_field; }

    // The same store and an equal id; the field is not compared.
    bool operator==(const FULL_REF_BOOK_ID& other) const;
    bool operator!=(const FULL_REF_BOOK_ID& other) const { return !(*this == other); }

private:
    ACCESS_DOC_BASE* m_store = nullptr;
    uint32_t m_field = 0;
};

// A growable array of full ids (growing by the array's default step).
// Destroying it empties every element, releasing its store.
class FULL_REF_BOOK_ID_ARR : public CArray<FULL_REF_BOOK_ID, const FULL_REF_BOOK_ID&> {
public:
    // Appends (id, store), one more reference on the store; its index.
    INT_PTR AddFullRefId(const REF_BOOK_ID& id, ACCESS_DOC_BASE* store);
    // The element at i; EMPTY_FULL_BOOK_ID when i is outside the array.
    const FULL_REF_BOOK_ID& GetFullRefId(INT_PTR i) const;
    // Assigns the element at i when there is one; otherwise appends id
    // at the end (not at i). The index written.
    INT_PTR SetFullRefId(INT_PTR i, const FULL_REF_BOOK_ID& id);
    // The first element with the same store and id; -1.
    INT_PTR FindItem(const FULL_REF_BOOK_ID& id) const;
    void SetAccDocBase(ACCESS_DOC_BASE* store);
    // Orders the elements by their ids alone (not stable).
    void Sort();

    // Loading empties the array first and appends ids without a store; it
    // stops at the end of the data whatever the count says (the archive
    // then reports IsFailed). The caller sets the store afterwards.
    virtual void SerializeObj(CArchive& ar);
};

extern const REF_BOOK_ID EMPTY_BOOK_ID;
extern const REF_BOOK_ID ROOT_BOOK_ID;
extern const REF_BOOK_ID FIRST_BOOK_ID;
extern const FULL_REF_BOOK_ID EMPTY_FULL_BOOK_ID;
