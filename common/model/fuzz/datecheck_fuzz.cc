// Feeds arbitrary text (cut at the first NUL) to the date reminder's rules
// as a base's "DateOverdue" value, with today fixed and the files in the OS
// seam's test environment (one file, "C:\stamp.txt"). Checks what holds for
// any value: a due reminder has a message, and no backslash-n is left in
// it. Reads outside the data are caught by the sanitizers.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "classlib/services/sfcdate.h"
#include "common/model/orvdatecheck.h"
#include "platform/win/testenv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ClTestEnv* env = [] {
        auto* made = new ClTestEnv;
        made->PutFile("/stamp.txt", "x");
        ClOsEnv::SetCurrent(made);
        clDATE::TestSetCurrentDate(clDATE(2024, 3, 15).GetBufDate());
        return made;
    }();
    (void)env;
    const std::string value(reinterpret_cast<const char*>(data), size);
    CString message;
    BOOL showCheckBox = FALSE;
    if (ClOrvDateCheckDialog::IsDue(value.c_str(), &message, &showCheckBox)) {
        if (message.IsEmpty() || message.Find("\\n") >= 0)
            std::abort();
    }
    return 0;
}
