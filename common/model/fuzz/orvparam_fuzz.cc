// Feeds arbitrary bytes to the parameters' readers of addresses. The input
// up to the first NUL is an address; what follows it is a query value.
// Checks what holds for any text: a document path read back from the form
// it is written in gives the same id; pilot state bound from the address
// and written into a fresh one binds the same state again; a query value
// survives encoding, and a trip through the address text. Reads outside
// the data are caught by the sanitizers.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/model/orvdocparam.h"
#include "common/model/orvparamquery.h"
#include "common/model/orvpilotparam.h"

namespace {

[[noreturn]] void Fail()
{
    std::abort();
}

void CheckDocPath(const CString& path)
{
    ClDocId id;
    const HRESULT hr = ClOrvDocParam::GetDocID(&id, path.GetString());
    if (hr != 0 && hr != 1)
        Fail();
    if (hr != 0)
        return;
    ClOrvDocParam param;
    for (int decimal = 0; decimal < 2; ++decimal) {
        ClDocId back;
        if (!param.SetLocalPathByDocId(&id, decimal) || ClOrvDocParam::GetDocID(&back, param.m_strPath) != 0 ||
            back.GetArtId() != id.GetArtId() || back.GetFieldId() != id.GetFieldId())
            Fail();
    }
}

ClOrvPilotParam BoundPilot()
{
    ClOrvPilotParam pilot;
    pilot.m_dwParamFlags = ClOrvParam::kBaseBound;
    return pilot;
}

void CheckPilot(ClOrvURL& url)
{
    ClOrvPilotParam pilot = BoundPilot();
    if (!pilot.UpdateParam(&url, 0xFFFFFFFF))
        return;
    ClOrvURL written;
    if (!pilot.UpdateUrl(&written, 0xFFFFFFFF))
        return;
    ClOrvPilotParam again = BoundPilot();
    if (!again.UpdateParam(&written, 0xFFFFFFFF))
        Fail();
    if (again.m_list.m_dwFlags != pilot.m_list.m_dwFlags || again.m_list.m_dwItem != pilot.m_list.m_dwItem ||
        again.m_list.m_dwIndex != pilot.m_list.m_dwIndex || again.m_list.m_dwSortDir != pilot.m_list.m_dwSortDir)
        Fail();
    if ((pilot.m_dwParamFlags & ClOrvPilotParam::kCurViewBound) && again.m_dwCurView != pilot.m_dwCurView)
        Fail();
    if ((pilot.m_dwParamFlags & ClOrvPilotParam::kListTypeBound) && again.m_strListType != pilot.m_strListType)
        Fail();
}

void CheckValue(const std::string& value)
{
    if (ClOrvParamQuery::DecodeValue(ClOrvParamQuery::EncodeValue(value.c_str())) != value.c_str())
        Fail();
    ClOrvPilotParam pilot = BoundPilot();
    pilot.m_list.m_dwFlags = ClOrvListParam::kItemBound;
    pilot.m_strListType = value.c_str();
    pilot.m_dwParamFlags |= ClOrvPilotParam::kListTypeBound;
    ClOrvURL target;
    if (!pilot.UpdateUrl(&target, 0xFFFFFFFF))
        Fail();
    CString text;
    target.GetUrl(&text);
    ClOrvURL reparsed(text.GetString());
    ClOrvPilotParam back = BoundPilot();
    if (!back.UpdateParam(&reparsed, 0xFFFFFFFF))
        Fail();
    if (!value.empty() && back.m_strListType != value.c_str())
        Fail();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const size_t cut = std::find(bytes, bytes + size, '\0') - bytes;
    const std::string address(bytes, cut);
    const std::string value = cut < size ? std::string(bytes + cut + 1, size - cut - 1) : std::string();

    ClOrvURL url(address.c_str());
    CheckDocPath(url.m_strPath);
    CheckPilot(url);
    CheckValue(value.substr(0, value.find('\0')));
    return 0;
}
