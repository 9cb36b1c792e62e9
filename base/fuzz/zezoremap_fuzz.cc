// Feeds arbitrary bytes to the word-form kit loader as its remapping file
// (kept in the test environment of the OS seam, so nothing touches the real
// file system). The kind asked for is the file's own kind word, so every
// run reaches the images; bit 0 of header byte 12 (a field the loader does
// not read) asks for table C. An accepted file's tables are walked item by
// item and each item's data read whole, the way the loader reads them:
// A's id, B's pos and text, C's records up to the first zero marker. Reads
// outside the file are caught by the sanitizers.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/zezoremap.h"
#include "platform/win/testenv.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

// Reads every item's data; C's as its list of records.
void Walk(ClHash<unsigned int>* table, bool records)
{
    if (!table)
        return;
    unsigned walked = 0;
    unsigned sum = 0;
    for (void* item = table->GetNext(nullptr, nullptr); item; item = table->GetNext(item, nullptr), ++walked) {
        void* data = nullptr;
        unsigned short length = 0;
        table->GetData(item, &data, &length);
        const auto* bytes = static_cast<const BYTE*>(data);
        for (unsigned i = 0; i < length; ++i)
            sum += bytes[i];
        if (!records)
            continue;
        for (DWORD at = 0; at + kZezoRemapRecordSize <= length; at += kZezoRemapRecordSize) {
            if (ZezoRemapRecordMarker(bytes + at) == 0)
                break;
            sum += static_cast<unsigned>(strnlen(ZezoRemapRecordText(bytes + at), kZezoRemapRecordTextSize));
        }
    }
    if (walked != table->GetItemNum())
        Fail();
    (void)sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    ClTestEnv env;
    env.PutFile("/kit/remap.dat", std::string(reinterpret_cast<const char*>(data), size));
    ClTestEnvScope scope(&env);
    const int kind = size >= 4 ? static_cast<int>(LeLoad32(data)) : 0;
    const bool withTableC = size > 12 && (data[12] & 1) != 0;
    ClZezoRemapTables tables = ReadZezoRemapFile("/kit/remap.dat", kind, withTableC);
    if ((tables.m_tableA == nullptr) != (tables.m_tableB == nullptr))
        Fail();
    if (tables.m_tableA && withTableC != (tables.m_tableC != nullptr))
        Fail();
    Walk(tables.m_tableA, false);
    Walk(tables.m_tableB, false);
    Walk(tables.m_tableC, true);
    delete tables.m_tableA;
    delete tables.m_tableB;
    delete tables.m_tableC;
    return 0;
}
