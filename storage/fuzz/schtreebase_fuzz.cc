// Fuzz target: the folder search object's archive form as a stored inquiry
// hands it over. The input is loaded into an object bound to a store; a
// load that succeeds must have read a non-empty id from six whole bytes and
// store exactly those bytes again, and the object must then answer every
// move; a refused load must leave the object storing what it stored before.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/store/refbookid.h"
#include "engine/tests/countingstore.h"
#include "platform/framework/archive.h"
#include "platform/framework/memfile.h"
#include "storage/search/schtreebase.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

std::vector<uint8_t> Stored(ClSchTreeBase& object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        if (object.Serialize(&ar) != S_OK)
            Fail();
        ar.Close();
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto* store = new ClCountingStore;
    auto* object = new ClSchTreeBase;
    {
        const FULL_REF_BOOK_ID id(1, 2, store);
        if (object->Init(&id, sizeof id) != S_OK)
            Fail();
    }
    const std::vector<uint8_t> before = Stored(*object);
    std::vector<uint8_t> input(data, data + size);
    HRESULT hr;
    {
        CMemFile file(input.data(), static_cast<UINT>(input.size()));
        CArchive ar(&file, CArchive::load);
        hr = object->Serialize(&ar);
    }
    const std::vector<uint8_t> after = Stored(*object);
    if (hr == S_OK) {
        if (size < 6 || std::memcmp(after.data(), data, 6) != 0 || (after[0] | after[1] | after[2] | after[3] |
                                                                    after[4] | after[5]) == 0)
            Fail();
        ClDocId pos;
        int answer = 0;
        if (object->GetNext(&pos) != S_OK || object->GetNextOrEqual(&pos) != S_OK ||
            object->Check(&pos, &answer) != S_OK || object->Reset() != S_OK)
            Fail();
    } else if (after != before) {
        Fail();
    }
    object->InternalRelease();
    store->Release();
    return 0;
}
