// Feeds arbitrary bytes to the saved page's title reader (OvcFindHtmlTitle)
// as an HTML file in the test environment of the OS seam. The file is read
// through a mapped view that holds no terminator, so the reader must stay
// inside it (the sanitizers catch a read past it); the title it gives is
// never longer than the file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/model/htmlpagesave.h"
#include "platform/win/testenv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 18))
        return 0;
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    env.PutFile("/pages/page.htm", std::string(reinterpret_cast<const char*>(data), size));
    CString title;
    OvcFindHtmlTitle("/pages/page.htm", title);
    if (static_cast<size_t>(title.GetLength()) > size)
        std::abort();
    return 0;
}
