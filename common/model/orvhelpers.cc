// The process-wide settings of OrvCom.
#include "common/model/orvhelpers.h"

#include "platform/framework/cstring.h"

extern "C" {
// Keeps two flags with C linkage and a folder path, each changed by a plain setter.
int32_t _bOrvSystemKey = 0;
int32_t g_bOvcIsapi = 0;
}

namespace {

CString& TemporaryDirectory()
{
    // Built at the first call, so it is ready even for code that runs during static
    // initialization.
    static CString directory;
    return directory;
}

}  // namespace

int32_t OvcSetIsapiMode(int32_t isapi)
{
    const int32_t previous = g_bOvcIsapi;
    g_bOvcIsapi = isapi;
    return previous;
}

void OvcSetTemporaryDirectory(LPCSTR path)
{
    TemporaryDirectory() = path;
}

LPCSTR OvcGetTemporaryDirectory()
{
    const CString& directory = TemporaryDirectory();
    return directory.IsEmpty() ? nullptr : static_cast<LPCSTR>(directory);
}
