// The compiler's progress lines as the compile step reads them: any bytes,
// cut at a point the input chooses, relay without a crash or a read past
// the data, and the cut never changes what is relayed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tools/compilestep/linerelay.h"
#include "tools/compilestep/tests/recordingsink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t cut = data[0] % size;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;

    ClRecordingSink whole;
    ClCompileLineRelay(&whole).Feed(text, length);

    ClRecordingSink pieces;
    ClCompileLineRelay relay(&pieces);
    const size_t first = cut < length ? cut : length;
    relay.Feed(text, first);
    relay.Feed(text + first, length - first);
    if (whole.m_calls != pieces.m_calls)
        std::abort();
    return 0;
}
