// Fuzz target: the stored forms of reference-book ids. Any bytes, read as
// an id array's archive, must load or stop at the end of the data without
// a crash or a read outside the input, and an array loaded whole must
// archive back to the bytes it was read from; every prefix of the input,
// read as a stored key form, gives an id only when it holds 6 bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/store/refbookid.h"
#include "platform/framework/memfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> input(data, data + size);
    FULL_REF_BOOK_ID_ARR ids;
    {
        CMemFile file(input.data(), static_cast<UINT>(input.size()));
        CArchive ar(&file, CArchive::load);
        ids.SerializeObj(ar);
        if (!ar.IsFailed()) {
            CMemFile stored;
            CArchive out(&stored, CArchive::store);
            ids.SerializeObj(out);
            out.Close();
            const size_t length = static_cast<size_t>(stored.GetLength());
            std::vector<uint8_t> again(length);
            stored.SeekToBegin();
            stored.Read(again.data(), static_cast<UINT>(length));
            if (length > size || !std::equal(again.begin(), again.end(), input.begin()))
                std::abort();
        }
    }
    for (size_t n = 0; n <= size && n <= 8; ++n) {
        REF_BOOK_ID id(sBOOK_ID{7, 7});
        id.SetId(n ? input.data() : nullptr, n);
        uint8_t key[REF_BOOK_ID::kKeySize];
        id.GetBuff(key);
        if (n < REF_BOOK_ID::kKeySize ? !id.IsEmpty() : !std::equal(key, key + 6, input.begin()))
            std::abort();
    }
    return 0;
}
