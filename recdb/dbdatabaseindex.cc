// DB_DATA_BASE's index members: access checked, the database made current,
// the engine operation called; its code goes on the error chain unless it
// is a result of that operation (see the header).
#include "recdb/dbdatabase.h"

#include <algorithm>

#include "recdb/dbi.h"

namespace {

// Runs index operations on a DBI_ICB and sorts their codes into expected results and failures.
// After the access check and SetCurrent, each engine code goes through ReportOutcome together with
// the codes that count as results for that operation. Some members pass the returned code, while
// those whose return value is a length, an order or a separate result pass _db_error. A code
// accepted as a result is still returned where the member returns codes, so callers learn of it
// from the return value and not from the chain. Refused access gives 0, the same value as a call
// that went well.
constexpr uint16_t kNotOpen = 401;
constexpr uint16_t kNoPosition = 403;
constexpr uint16_t kNotFound = 407;
constexpr uint16_t kEmpty = 408;
constexpr uint16_t kNewKey = 456;
constexpr uint16_t kSameKey = 457;
constexpr uint16_t kEmptied = 458;

}  // namespace

// Clears _db_error for a listed code, so that a normal result is not taken for an error later. For
// example, DbiGetRec lists 408, which leaves _db_error at 0 and the chain alone, while 401 is not
// listed there and goes to DbSetError. With an empty list each code goes to DbSetError.
void DB_DATA_BASE::ReportOutcome(uint16_t code, std::initializer_list<uint16_t> results)
{
    if (std::find(results.begin(), results.end(), code) != results.end())
        _db_error = 0;
    else
        DbSetError(code, nullptr);
}

// Returns the masked bit itself, not 0 or 1, so test it against zero.
uint16_t DB_DATA_BASE::DbiUniq(const DBI_ICB* block) { return block->m_flags & kDbiDuplicates; }

uint16_t DB_DATA_BASE::DbiEqu(const DBI_ICB* block) { return block->m_flags & kDbiExact; }

void DB_DATA_BASE::DbiOpenIcb(DBI_ICB* block)
{
    if (!LetRead())
        return;
    SetCurrent();
    ReportOutcome(::DbiOpenIcb(block), {});
}

// Closing a block that is not open counts as done: 401 is kept off the chain and turned into 0.
// Other codes are returned as they are.
int DB_DATA_BASE::DbiCloseIcb(DBI_ICB* block)
{
    if (!LetRead())
        return 0;
    SetCurrent();
    const uint16_t code = ::DbiCloseIcb(block);
    ReportOutcome(code, {kNotOpen});
    return code == kNotOpen ? 0 : code;
}

int DB_DATA_BASE::DbiFreezIcb(DBI_ICB* block)
{
    if (!LetRead())
        return 0;
    SetCurrent();
    const uint16_t code = ::DbiFreezIcb(block);
    ReportOutcome(code, {});
    return code;
}

int DB_DATA_BASE::DbiMeltIcb(DBI_ICB* block)
{
    if (!LetRead())
        return 0;
    SetCurrent();
    const uint16_t code = ::DbiMeltIcb(block);
    // These codes are results of melting and are returned to the caller; 457 is not among them, so
    // here it would be reported as an error.
    ReportOutcome(code, {kNoPosition, kNotFound, kEmpty, kNewKey});
    return code;
}

// The returned code and the reported one may differ: the return value is what the engine call
// answered, while the filter looks at _db_error. A caller can therefore receive a search result
// and still find an error on the chain.
int DB_DATA_BASE::DbiFindKey(DBI_ICB* block, int16_t mode, int16_t duplicate)
{
    if (!LetRead())
        return 0;
    SetCurrent();
    const uint16_t code = ::DbiFindKey(block, static_cast<uint16_t>(mode), static_cast<uint16_t>(duplicate));
    // The doubtful equal search over a float leaves 406 beside its result.
    ReportOutcome(_db_error, {kNotFound, kEmpty});
    return code;
}

// A negative step reaches the engine as its 16-bit pattern, so -1 is passed as 65535. DbiGetKey
// passes its step in the same way.
int DB_DATA_BASE::DbiGetRec(DBI_ICB* block, int16_t step)
{
    if (!LetRead())
        return 0;
    SetCurrent();
    const uint16_t code = ::DbiGetRec(block, static_cast<uint16_t>(step));
    // A scan can run into each of these codes in normal use, 457 included, so none of them goes on
    // the chain; the caller's loop has to test the returned code.
    ReportOutcome(code, {kNoPosition, kNotFound, kEmpty, kNewKey, kSameKey});
    return code;
}

int DB_DATA_BASE::DbiGetKey(DBI_ICB* block, int16_t step)
{
    if (!LetRead())
        return 0;
    SetCurrent();
    const uint16_t code = ::DbiGetKey(block, static_cast<uint16_t>(step));
    ReportOutcome(code, {kNoPosition, kNotFound, kEmpty, kNewKey, kSameKey});
    return code;
}

void DB_DATA_BASE::DbiInsertRec(DBI_ICB* block)
{
    if (!LetWrite())
        return;
    SetCurrent();
    ReportOutcome(::DbiInsertRec(block), {});
}

int DB_DATA_BASE::DbiDelKey(DBI_ICB* block)
{
    if (!LetWrite())
        return 0;
    SetCurrent();
    const uint16_t code = ::DbiDelKey(block);
    // Judged by _db_error rather than by the returned code. 458 is accepted as a result and
    // cleared, so it does not look like a failed delete.
    ReportOutcome(_db_error, {kEmptied});
    return code;
}

int DB_DATA_BASE::DbiDelRec(DBI_ICB* block)
{
    if (!LetWrite())
        return 0;
    SetCurrent();
    const uint16_t code = ::DbiDelRec(block);
    ReportOutcome(_db_error, {kEmptied});
    return code;
}

int DB_DATA_BASE::DbiDelAll(DBI_ICB* block)
{
    if (!LetWrite())
        return 0;
    SetCurrent();
    const uint16_t code = ::DbiDelAll(block);
    // No code is accepted here, so 458 would go on the chain, unlike in DbiDelKey and DbiDelRec.
    ReportOutcome(_db_error, {});
    return code;
}

// Returns the key length, or 0 when reading is refused. Size and mode change only their signedness
// on the way in.
int16_t DB_DATA_BASE::DbiCrtKey(uint32_t address, uint16_t type, uint16_t key, uint8_t** out, int16_t size,
                                int16_t mode)
{
    if (!LetRead())
        return 0;
    SetCurrent();
    const uint16_t length =
        ::DbiCrtKey(address, type, key, out, static_cast<uint16_t>(size), static_cast<uint16_t>(mode));
    ReportOutcome(_db_error, {});
    // The length comes back as a signed 16-bit number, so a value above 32767 would turn negative.
    return static_cast<int16_t>(length);
}

int16_t DB_DATA_BASE::DbiCrtKeyField(uint16_t key, uint8_t** out, int16_t size, int16_t mode, const void* values,
                                     uint16_t valuesSize)
{
    if (!LetRead())
        return 0;
    SetCurrent();
    const uint16_t length = ::DbiCrtKeyField(key, out, static_cast<uint16_t>(size), static_cast<uint16_t>(mode),
                                             static_cast<const uint8_t*>(values), valuesSize);
    ReportOutcome(_db_error, {});
    return static_cast<int16_t>(length);
}

int16_t DB_DATA_BASE::DbiCrtFieldKey(uint16_t key, const uint8_t* image, uint16_t imageSize, void* values,
                                     int16_t size)
{
    if (!LetRead())
        return 0;
    SetCurrent();
    const uint16_t length =
        ::DbiCrtFieldKey(key, image, imageSize, static_cast<uint8_t*>(values), static_cast<uint16_t>(size));
    ReportOutcome(_db_error, {});
    return static_cast<int16_t>(length);
}

int16_t DB_DATA_BASE::DbiGetCur(DBI_ICB* block, uint8_t** out, int16_t size, int16_t mode)
{
    if (!LetRead())
        return 0;
    SetCurrent();
    const uint16_t length = ::DbiGetCur(block, out, static_cast<uint16_t>(size), static_cast<uint16_t>(mode));
    ReportOutcome(_db_error, {});
    return static_cast<int16_t>(length);
}

// A refused read also returns 0, which the return value alone does not separate from an engine
// answer of 0.
int DB_DATA_BASE::DbiCompareKey(DBI_ICB* block, const uint8_t* key1, const uint8_t* key2)
{
    if (!LetRead())
        return 0;
    SetCurrent();
    const int order = ::DbiCompareKey(block, key1, key2);
    ReportOutcome(_db_error, {});
    return order;
}

int16_t DB_DATA_BASE::DbiMaxKeyLen(uint16_t key)
{
    if (!LetRead())
        return 0;
    SetCurrent();
    const uint16_t length = ::DbiMaxKeyLen(key);
    ReportOutcome(_db_error, {});
    return static_cast<int16_t>(length);
}
