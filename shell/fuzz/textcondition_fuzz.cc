// Fuzz target: any bytes as a text form's condition (the binary part of an
// inquiry item's dump, which comes from the query history or a query
// file). Reading never reads outside the bytes, and what it reads is
// written back to the same condition.
#include <cstdint>
#include <cstdlib>

#include "shell/findforms/textformmodel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SOrvTextCondition condition;
    if (!OrvReadTextCondition(data, size, &condition))
        return 0;
    const std::vector<BYTE> written = OrvWriteTextCondition(condition, 0, 0);
    SOrvTextCondition again;
    if (!OrvReadTextCondition(written.data(), written.size(), &again) ||
        again.m_strInclude != condition.m_strInclude || again.m_strExclude != condition.m_strExclude ||
        again.m_nDistance != condition.m_nDistance || again.m_bTitle != condition.m_bTitle ||
        again.m_bContent != condition.m_bContent)
        std::abort();
    return 0;
}
