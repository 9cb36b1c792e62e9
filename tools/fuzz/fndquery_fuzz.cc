// Fuzz target: typed query texts and stored query texts, over the small
// word index of engine/tests/querykit.h. The first byte chooses: bit 0 the
// rest is an archive holding the query (else the rest is the text itself),
// bit 1 strict parsing, bit 2 positions re-parsed (else taken from the
// parse), bit 3 document 10 (else 1) for the distance test and the
// positions. The answer must be one the parser gives, an error must carry
// its message, and the tree, the query, the distance tests, the near groups
// and the positions must be made and freed without a crash or a read
// outside the text, however deep or long the text.
#include <cstdint>
#include <cstdlib>

#include "classlib/services/errchain.h"
#include "engine/query/fndquerytext.h"
#include "engine/tests/querykit.h"
#include "platform/framework/memfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static querytest::ClQueryBase base;
    if (!base.IsOpen())
        std::abort();
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    ClFndQueryText query;
    query.SetDB(base.m_dict, base.m_store);
    query.m_dwDistance = 6;
    if (mode & 1) {
        CMemFile file(const_cast<BYTE*>(data + 1), static_cast<UINT>(size - 1));
        CArchive ar(&file, CArchive::load);
        query.SerializeObj(ar);
        if (ar.IsFailed())
            return 0;
    } else {
        query.m_strQuery = CString(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
    }
    const EnFndParseRC rc = query.Parse((mode & 2) != 0);
    if (rc < FND_PARSE_OK || rc > FND_PARSE_MEANINGLESS || rc == FND_PARSE_CHARACTER)
        std::abort();
    const bool needsMessage = rc == FND_PARSE_SYNTAX || rc == FND_PARSE_BRACKET || rc == FND_PARSE_TOO_MANY;
    if (needsMessage == query.m_strErrMsg.IsEmpty())
        std::abort();
    const ClDocId id((mode & 8) ? 10 : 1, 0);
    query.m_NearFilter.Check(&id, query.m_dwDistance);
    A_COORD coords;
    query.GetCoordinates(id, &coords, (mode & 4) != 0);
    for (INT_PTR i = 1; i < coords.GetSize(); ++i)
        if (coords[i] < coords[i - 1])
            std::abort();
    CleareError();
    return 0;
}
