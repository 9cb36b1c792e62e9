// Feeds arbitrary text to the date reader (clDATE::LoadDate), with today
// fixed so that runs repeat. A date read as valid, written in its day-first
// text form, must read back as the same date; any date, valid or not, must
// print within the buffer the writer promises to need. Reads outside the
// text are caught by the sanitizers.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "classlib/services/sfcdate.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 256)
        return 0;
    clDATE::TestSetCurrentDate(clDATE(2024, 3, 15).GetBufDate());
    const std::string text(reinterpret_cast<const char*>(data), size);
    clDATE date;
    const BOOL read = date.LoadDate(text.c_str());
    char printed[16];
    std::memset(printed, 0x5A, sizeof printed);
    date.strGetDate(".", printed, FALSE);
    if (std::memchr(printed, 0, 12) == nullptr)
        Fail();
    char yearFirst[16];
    date.strGetDate("", yearFirst, TRUE);
    if (read && date.CheckDate() && !date.IsEmpty() && date.GetYear() <= 9999) {
        clDATE again;
        if (!again.LoadDate(printed) || again != date)
            Fail();
    }
    return 0;
}
