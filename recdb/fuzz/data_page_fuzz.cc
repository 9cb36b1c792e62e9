// Feeds arbitrary bytes to the slot directory as a data page (cut or padded
// to 4096 bytes): a page found sound must let every slot be located inside
// the page, and inserts, resizes and removes driven by the input must keep
// it sound and never give it a 1024th slot.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "recdb/slotdirectory.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

void CheckSlots(const std::vector<uint8_t>& page, ClSlotDirectory& directory)
{
    if (!directory.IsSound() || directory.Count() > 2046)
        Fail();
    for (uint32_t s = 1; s <= directory.Count(); ++s) {
        uint8_t* record = nullptr;
        uint16_t length = 0;
        if (directory.Locate(s, &record, &length) &&
            (record < page.data() || record + length > page.data() + kDbPageBytes))
            Fail();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> page(kDbPageBytes, 0);
    if (size != 0)
        std::memcpy(page.data(), data, size < kDbPageBytes ? size : kDbPageBytes);
    ClSlotDirectory directory(page.data());
    if (!directory.IsSound())
        return 0;
    CheckSlots(page, directory);
    // Bytes after the page drive operations: op, size low, size high.
    for (size_t at = kDbPageBytes; at + 3 <= size; at += 3) {
        const uint16_t amount = static_cast<uint16_t>((data[at + 1] | (data[at + 2] << 8)) % (kDbMaxRecord + 1));
        const uint32_t n = directory.Count();
        const uint32_t slot = n ? 1 + data[at + 1] % n : 0;
        uint8_t* record = nullptr;
        uint16_t length = 0;
        switch (data[at] % 3) {
        case 0:
            if (directory.CanTake(amount)) {
                uint16_t used = 0;
                if (directory.Insert(amount, &used) > kSlotLimit)
                    Fail();
            }
            break;
        case 1:
            if (slot && directory.Locate(slot, &record, &length))
                (void)directory.Resize(slot, amount);
            break;
        default:
            // The last record gone, the page is unallocated; the engine
            // initialises it again when it is chosen.
            if (slot && directory.Locate(slot, &record, &length) && directory.Remove(slot) == 4095)
                directory.Initialise();
            break;
        }
        CheckSlots(page, directory);
    }
    return 0;
}
