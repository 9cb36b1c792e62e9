// Key descriptions from the dictionary and the ordering of key images.
#include "recdb/indexkey.h"

#include <algorithm>
#include <cstring>

#include "platform/win/lebytes.h"
#include "recdb/dbopen.h"
#include "recdb/dictionaryfield.h"

bool IDX_KEY_DESC::HasFloat() const
{
    for (const IDX_KEY_COMPONENT& c : m_components)
        if (c.m_type == kDbTypeFloat || c.m_type == kDbTypeDouble || c.m_type == kDbTypeDoubleb)
            return true;
    return false;
}

// The database must be open and current, as _db_current is read before any check. A refused key
// leaves desc as it was, because the old components are cleared only after the range check.
bool IdxDescribeKey(uint32_t key, IDX_KEY_DESC* desc)
{
    const DB_DICTIONARY& dictionary = _db_current->m_dictionary;
    if (key >= dictionary.m_keyCount) {
        _db_error = kDbErrKey;
        return false;
    }
    const DBW_KEY entry = dictionary.Key(key);
    desc->m_components.clear();
    for (uint32_t i = 0; i < entry.PartCount(); ++i) {
        const DBW_KEY_PART part = dictionary.KeyPart(entry.FirstPart() + i);
        desc->m_components.push_back({part.DataType(), part.Flags(), part.Length(), part.Field()});
    }
    return true;
}

uint32_t IdxKeyImageLength(const IDX_KEY_DESC& desc, const uint8_t* image, const uint8_t* limit)
{
    // Capping the bytes at 256 folds the size rule into the bounds checks below: passing available
    // means the image is either cut short or too long.
    const uint32_t available = static_cast<uint32_t>(std::min<intptr_t>(limit - image, kIdxMaxKeyImage));
    uint32_t at = kIdxKeyDbaSize;
    for (const IDX_KEY_COMPONENT& c : desc.m_components) {
        if (c.Variable()) {
            // The length byte itself must lie inside the image before it is read. With the byte 5
            // at offset 4 the component ends at 4 + 1 + 5 = 10, so 10 available bytes pass and 9
            // give 0.
            if (at >= available)
                return 0;
            at += 1 + image[at];
        } else {
            at += c.m_length;
        }
        if (at > available)
            return 0;
    }
    // A description without components skips the loop, so only this test then makes sure that the
    // 4-byte dba slot is there.
    return at <= available ? at : 0;
}

namespace {

template <typename T>
int Order(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

template <typename T>
int OrderFloat(T a, T b)
{
    // Only a NaN differs from itself. Left to the plain comparison it would come out equal to
    // every number, and the keys would have no consistent order. As flags, NaN against 1.0 is
    // Order(1, 0) = 1, and two NaNs give 0.
    const bool aNan = a != a, bNan = b != b;
    if (aNan || bNan)
        return Order<int>(aNan, bNan);
    return Order(a, b);
}

int OrderBytes(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength)
{
    // Bytes compare as unsigned, and the shorter run comes first when it is a prefix of the
    // longer: {1, 2} sorts before {1, 2, 0}. memcmp promises only a sign, so the result is brought
    // to -1 or 1 like that of the other orderings.
    const int order = std::memcmp(a, b, std::min(aLength, bLength));
    if (order != 0)
        return order < 0 ? -1 : 1;
    return Order(aLength, bLength);
}

// Zero-terminated strings within their bytes; the end of the bytes ends a
// string like its zero.
int OrderString(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength)
{
    // The loop needs no bound of its own: past both lengths each side yields 0, which ends it as
    // equal. So "ab" with and without its zero are equal, and bytes after a zero do not count.
    for (uint32_t i = 0;; ++i) {
        const uint8_t ca = i < aLength ? a[i] : 0, cb = i < bLength ? b[i] : 0;
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

// Numeric forms compare as numbers only when the component holds exactly
// the type's size; any other length compares as bytes.
int OrderFixed(uint8_t type, const uint8_t* a, const uint8_t* b, uint32_t length)
{
    float fa, fb;
    double da, db;
    switch (type) {
    case kDbTypeU16:
    case kDbTypeU16b:
        // Little-endian bytes do not sort as numbers: 256 is stored as 00 01 and 1 as 01 00, so a
        // byte comparison would put 256 first.
        if (length == 2)
            return Order(LeLoad16(a), LeLoad16(b));
        break;
    case kDbTypeS16:
        // The sign matters here: the bytes FF FF are -1 and sort before 1, while the unsigned case
        // takes them as 65535.
        if (length == 2)
            return Order(static_cast<int16_t>(LeLoad16(a)), static_cast<int16_t>(LeLoad16(b)));
        break;
    case kDbTypeU32:
    case kDbTypeU32b:
        if (length == 4)
            return Order(LeLoad32(a), LeLoad32(b));
        break;
    case kDbTypeS32:
    case kDbTypeS32b:
        if (length == 4)
            return Order(static_cast<int32_t>(LeLoad32(a)), static_cast<int32_t>(LeLoad32(b)));
        break;
    case kDbTypeFloat:
        if (length == 4) {
            // Copied rather than read through a pointer, because a component may start at any
            // offset, for instance after a variable one.
            std::memcpy(&fa, a, 4);
            std::memcpy(&fb, b, 4);
            return OrderFloat(fa, fb);
        }
        break;
    case kDbTypeDouble:
    case kDbTypeDoubleb:
        if (length == 8) {
            std::memcpy(&da, a, 8);
            std::memcpy(&db, b, 8);
            return OrderFloat(da, db);
        }
        break;
    case kDbTypeString:
        return OrderString(a, length, b, length);
    default:
        break;
    }
    return OrderBytes(a, length, b, length);
}

}  // namespace

int IdxCompareKeys(const IDX_KEY_DESC& desc, const uint8_t* a, uint32_t aLength, const uint8_t* b,
                   uint32_t bLength)
{
    // A key of one fixed component held whole on both sides, the common
    // case: ordered as the walk below would order it, without the walk.
    if (desc.m_components.size() == 1) {
        const IDX_KEY_COMPONENT& c = desc.m_components.front();
        // Both sides reaching this end is what lets OrderFixed read m_length bytes from each; a
        // shorter image goes through the walk, which clamps.
        const uint32_t end = kIdxKeyDbaSize + c.m_length;
        if (!c.Variable() && aLength >= end && bLength >= end) {
            const int order = OrderFixed(c.m_type, a + kIdxKeyDbaSize, b + kIdxKeyDbaSize, c.m_length);
            return c.Descending() ? -order : order;
        }
    }
    // Each side keeps its own position, since a variable component may differ in length: with 3
    // bytes in a and 5 in b the next component starts at 8 and at 10.
    uint32_t at = kIdxKeyDbaSize, bt = kIdxKeyDbaSize;
    // Running out of bytes is decided before any reversal, so a key holding only the leading
    // components sorts before the longer images that begin with them, even where the next
    // component is descending. Two sides that end together are equal.
    for (const IDX_KEY_COMPONENT& c : desc.m_components) {
        // A side with no bytes left for this component sorts first.
        if (at >= aLength || bt >= bLength)
            return Order<int>(at < aLength, bt < bLength);
        uint32_t al, bl;
        const uint8_t *ap, *bp;
        if (c.Variable()) {
            // The length byte may claim more than is left. With a 9 at offset 4 of an 8-byte
            // image, al becomes 8 - 4 - 1 = 3 and at moves to 8, the end. The subtraction cannot
            // wrap, as at is below aLength here.
            al = std::min<uint32_t>(a[at], aLength - at - 1);
            bl = std::min<uint32_t>(b[bt], bLength - bt - 1);
            ap = a + at + 1;
            bp = b + bt + 1;
            at += 1 + al;
            bt += 1 + bl;
        } else {
            al = std::min<uint32_t>(c.m_length, aLength - at);
            bl = std::min<uint32_t>(c.m_length, bLength - bt);
            ap = a + at;
            bp = b + bt;
            at += al;
            bt += bl;
        }
        int order;
        // Strings are picked out first so that the zero ends them in fixed and variable components
        // alike. A number is compared as one only when both sides hold it whole; a cut one goes by
        // its bytes, since OrderFixed would read past its end.
        if (c.m_type == kDbTypeString)
            order = OrderString(ap, al, bp, bl);
        else if (c.Variable() || al != c.m_length || bl != c.m_length)
            order = OrderBytes(ap, al, bp, bl);
        else
            order = OrderFixed(c.m_type, ap, bp, c.m_length);
        if (order != 0)
            return c.Descending() ? -order : order;
    }
    return 0;
}
