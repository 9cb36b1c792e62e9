// Feeds arbitrary bytes to the link finder: the links map over the bytes as
// a page (against a base chosen by the first byte), the tool-tip rewriting
// read to its end, ORVMULTIREF parsing and URL combination of two halves of
// the bytes. Nothing may crash, hang or read outside the data; the input
// stream must be back at its start after the links map.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/streammem.h"
#include "classlib/services/linkfinder.h"
#include "classlib/services/linkfinderurl.h"

namespace {

[[noreturn]] void Fail()
{
    std::abort();
}

const char* const kBases[] = {nullptr, "http://host/dir/page.htm", "C:\\docs\\page.htm", "orvp://base/doc?id=1",
                              "\\\\server\\share\\page.htm", "file:///C:/x/y.htm", "rel/page.htm", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::vector<unsigned char> input(data + 1, data + size);
    const char* base = kBases[data[0] % (sizeof kBases / sizeof kBases[0])];

    ClStreamMem* stream = new ClStreamMem;
    stream->Create(input.empty() ? nullptr : input.data(), static_cast<ULONG>(input.size()));
    CSfcLinksMap map;
    SfcGetLinksMap(stream, map, base, SFC_LINKS_EMBEDDED | SFC_LINKS_PLAIN);
    ULARGE_INTEGER position{};
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &position);
    if (position.QuadPart != 0)
        Fail();

    IStream* out = nullptr;
    if (SUCCEEDED(InsertHREFToolTip(stream, &out))) {
        char piece[97];
        ULONG read = 0;
        while (out->Read(piece, sizeof piece, &read) == S_OK) {
        }
        out->Release();
    }
    stream->Release();

    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string bytes = text.c_str();
    CSfcMultiRefArray items;
    if (SUCCEEDED(ClSfcFindLinks::ParseMultiRef(bytes.c_str(), items)))
        ClSfcFindLinks::CreateMultiRefStr(items);
    const size_t half = bytes.size() / 2;
    CString combined;
    SfcCoCombineUrl(bytes.substr(0, half).c_str(), bytes.substr(half).c_str(), combined);
    return 0;
}
