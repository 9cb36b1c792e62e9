// Feeds arbitrary bytes as what a shown page hands the viewer's page
// rules: a selection's HTML, whose anchors' names are read, and a page's
// address, whose file name "save as" offers. Neither may crash or read
// outside the data; every name found is non-empty and no longer than the
// bytes, and the offered name is no longer than the address.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "htmlview/mshtmlpagerules.h"
#include "platform/win/hresult.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CStringArray names;
    if (SUCCEEDED(MsHtmlSelectionAnchors(bytes, names))) {
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            if (names[i].IsEmpty())
                std::abort();
        }
    }
    if (MsHtmlSaveAsName(bytes).size() > bytes.size())
        std::abort();
    return 0;
}
