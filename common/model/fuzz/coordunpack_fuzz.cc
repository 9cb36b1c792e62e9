// Fuzz target for the coordinate unpackers: any bytes, read in both packed
// forms, must be refused (nothing out, nothing consumed) or read within
// their bounds; what is read must pack again to a list that reads back to
// the same coordinates, and a second unpacking into the same buffer must
// reuse it. Read one coordinate at a time, the same bytes give the
// unpacked list and then its end when the unpacker takes them, or end in
// damage when it refuses them. Read on to rising bounds, the cursor agrees
// with the coordinates read one by one, ending in damage where they do not
// rise.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "common/model/coordcursor.h"
#include "common/model/coordpack.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

typedef DWORD (*Unpacker)(const BYTE*, size_t, DWORD**, DWORD*, DWORD*);

std::vector<DWORD> Read(Unpacker unpack, const BYTE* data, size_t size)
{
    DWORD* buffer = nullptr;
    DWORD capacity = 0;
    DWORD consumed = 0;
    const DWORD count = unpack(data, size, &buffer, &capacity, &consumed);
    if (consumed > size || (count == 0) != (buffer == nullptr) || capacity % 1024 != 0 || capacity < count)
        Fail();
    std::vector<DWORD> coords(buffer, buffer + count);
    if (count > 0) {
        DWORD* kept = buffer;
        DWORD again = 0;
        if (unpack(data, size, &buffer, &capacity, &again) != count || buffer != kept || again != consumed)
            Fail();
        if (std::memcmp(buffer, coords.data(), sizeof(DWORD) * count) != 0)
            Fail();
    }
    std::free(buffer);
    return coords;
}

// NextNotBelow over the bytes, asked for bounds that rise by the bytes'
// own values, against the coordinates the cursor read one at a time (coords,
// then r: 0 the end, -1 damage).
void SkipAlong(ClCoordCursor::Form form, const BYTE* data, size_t size, const std::vector<DWORD>& coords, int r)
{
    ClCoordCursor cursor(form, data, data + size);
    DWORD last = 0;
    DWORD read = 0;
    size_t i = 0;
    DWORD bound = 0;
    for (size_t k = 0;; ++k) {
        bound += size > 0 ? DWORD{data[k % size]} * (k % 3 == 0 ? 1u : 257u) : 1u;
        // What the coordinates read one at a time say the ask gives.
        int expected = r;
        for (; i < coords.size(); ++i) {
            if (i > 0 && coords[i] <= coords[i - 1]) {
                expected = -1;
                i = coords.size();
                break;
            }
            if (coords[i] >= bound) {
                expected = 1;
                break;
            }
        }
        const int answer = cursor.NextNotBelow(bound, &last, &read);
        if (answer != expected || cursor.Position() > data + size)
            Fail();
        if (answer != 1)
            return;
        if (last != coords[i] || read != i + 1)
            Fail();
        ++i;
    }
}

// The cursor over the bytes agrees with the unpacker's answer unpacked.
void ReadOneByOne(ClCoordCursor::Form form, const BYTE* data, size_t size, const std::vector<DWORD>& unpacked)
{
    ClCoordCursor cursor(form, data, data + size);
    std::vector<DWORD> coords;
    DWORD value = 0;
    int r = 0;
    while ((r = cursor.Next(&value)) > 0)
        coords.push_back(value);
    if (cursor.Next(&value) != r || cursor.Position() > data + size)
        Fail();
    if (r == 0 ? coords != unpacked : !unpacked.empty())
        Fail();
    SkipAlong(form, data, size, coords, r);
}

void Check(const BYTE* data, size_t size)
{
    const std::vector<DWORD> first = Read(&CoordUnpack, data, size);
    ReadOneByOne(ClCoordCursor::Form::kFirst, data, size, first);
    WORD* words = nullptr;
    const DWORD wordsSize = CoordPack(static_cast<DWORD>(first.size()), first.data(), &words);
    if (wordsSize != 0 && Read(&CoordUnpack, reinterpret_cast<const BYTE*>(words), wordsSize) != first)
        Fail();
    std::free(words);

    const std::vector<DWORD> second = Read(&CoordUnpack2, data, size);
    ReadOneByOne(ClCoordCursor::Form::kSecond, data, size, second);
    BYTE* bytes = nullptr;
    const DWORD bytesSize = CoordPack2(static_cast<DWORD>(second.size()), second.data(), &bytes);
    if (bytesSize == 0 || Read(&CoordUnpack2, bytes, bytesSize) != second)
        Fail();
    std::free(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so that a read past the input is a heap overflow.
    std::unique_ptr<BYTE[]> copy(new BYTE[size]);
    if (size != 0)
        std::memcpy(copy.get(), data, size);
    Check(copy.get(), size);
    return 0;
}
