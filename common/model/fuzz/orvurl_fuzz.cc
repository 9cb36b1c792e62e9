// Feeds arbitrary bytes to the object-address parser. The first byte
// chooses lower-casing; the rest, cut at the first NUL, is an address and
// what follows the NUL a second one, which is combined with the first in
// each way. Checks what holds for any text: parsing succeeds, every part
// is stored without surrounding blanks, a lower-cased parse holds no upper
// case letter, an address is similar to itself and to its copy. Reads
// outside the data are caught by the sanitizers.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/model/orvurl.h"

namespace {

[[noreturn]] void Fail()
{
    std::abort();
}

bool IsBlank(char ch)
{
    return ch && std::strchr(" \t\n\v\f\r", ch);
}

void CheckPart(const CString& part, bool lowerCase)
{
    const int length = part.GetLength();
    if (length && (IsBlank(part[0]) || IsBlank(part[length - 1])))
        Fail();
    for (int i = 0; lowerCase && i < length; ++i) {
        if (FrameworkToLower(part[i]) != part[i])
            Fail();
    }
}

void CheckAddress(const ClOrvURL& url, bool lowerCase)
{
    for (const CString* part : {&url.m_strProtocol, &url.m_strNameSpace, &url.m_strObjPath, &url.m_strPath,
                                &url.m_strQuery, &url.m_strAnchor})
        CheckPart(*part, lowerCase);
    ClOrvURL copy(url);
    if (!url.IsSimilarity(&url) || !url.IsSimilarity(&copy))
        Fail();
}

void Exercise(ClOrvURL& url)
{
    CString out;
    url.GetUrl(&out);
    url.GetUrl(&out, 1);
    url.GetObjSpace(&out, "extra", '!');
    url.GetStObjID(&out, 0);
    GUID guid{};
    url.GetDbid(&guid);
    url.GetObjID(&guid);
    url.SetObjID(guid);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool lowerCase = data[0] & 1;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t nul = rest.find('\0');
    const std::string first = rest.substr(0, nul);
    const std::string second = nul == std::string::npos ? std::string() : rest.substr(nul + 1);

    ClOrvURL url;
    if (url.Parse(first.c_str(), lowerCase) != 1)
        Fail();
    CheckAddress(url, lowerCase);
    Exercise(url);

    ClOrvURL other;
    if (other.Parse(second.c_str(), 0) != 1)
        Fail();
    url.DbidIsEqual(&other);
    url.ObjIdIsEqual(&other);
    ClOrvURL combined(url);
    combined.Combine(&other);
    Exercise(combined);
    ClOrvURL objSpace(url);
    objSpace.CombineObjSpace(&other);
    Exercise(objSpace);
    ClOrvURL resolved(url);
    resolved.CombineUrl(&other);
    Exercise(resolved);
    return 0;
}
