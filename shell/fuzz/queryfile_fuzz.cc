// Fuzz target: any bytes as an XML query file. Reading never crashes, hangs
// or reads outside the input, and what it keeps is consistent: a query
// element only when the root was "OrvFind", files and dictionaries only
// for VER "1.1".
#include <cstdint>
#include <cstdlib>
#include <string>

#include "classlib/services/sfcxml.h"
#include "shell/find/findqueryfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    IXMLDOMDocument* document = nullptr;
    if (FAILED(SfcXmlCreateNewDoc(&document, text.c_str())) || document == nullptr)
        return 0;
    ClOrvQueryFile file;
    if (file.Read(document)) {
        if (!file.IsVersion11() && (file.GetQuery() == nullptr || !file.m_dicts.empty() ||
                                    !file.m_strResultSetFile.IsEmpty() || file.m_bHidden))
            std::abort();
    } else if (file.GetQuery() != nullptr) {
        std::abort();
    }
    document->Release();
    return 0;
}
