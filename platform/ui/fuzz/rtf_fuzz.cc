// Feeds arbitrary bytes to the rich-text reader as a message line's text.
// Nothing may crash, hang or read outside the data (the bytes are copied to
// a buffer of their exact size); every run has text, neighbouring runs
// differ in their look, and the runs never hold more characters than the
// input has bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/ui/uirtf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<char[]> text(new char[size == 0 ? 1 : size]);
    for (size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>(data[i]);
    const std::vector<UiRtfRun> runs = UiReadRtf(text.get(), text.get() + size);
    size_t total = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].m_text.empty() || (i > 0 && runs[i].SameLook(runs[i - 1])))
            std::abort();
        total += runs[i].m_text.size();
    }
    if (total > size)
        std::abort();
    (void)UiIsRtf(text.get(), text.get() + size);
    return 0;
}
