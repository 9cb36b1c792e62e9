// Feeds arbitrary bytes to the storage master as its list files: the input
// up to the first NUL is OrvDbLst.ini (the storages: includes of their
// sections), the rest OrvDbGrp.ini (the groups), both included into the
// "Storages" section of a fixed main ini. Everything lies in the test
// environment of the OS seam, so includes never reach the real file
// system; storage servers are never loaded (no folder is allowed). The
// master reads its groups and storages and writes its base lists as HTML;
// nothing may crash, hang or read outside the data.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "classlib/services/msgboxhook.h"
#include "common/model/baselisthtml.h"
#include "common/model/storagemaster.h"
#include "platform/win/testenv.h"

namespace {

const char kMainIni[] =
    "[Root]\r\n"
    "[Root\\Storages]\r\n"
    "#include = [,OrvDbLst.ini]\r\n"
    "#include = [,OrvDbGrp.ini]\r\n";

// A base's own section, for the storages the list names.
const char kBaseIni[] =
    "[St]\r\n"
    "CLSID = {3C5D2A41-7E0B-4F19-A6C2-5B8E1D04F7A3},/cfg/OrvStore.dll\r\n"
    "Name = Law storage\r\n"
    "Group = LAW\r\n"
    "[St\\Law]\r\n"
    "Name = Law\r\n"
    "DBID = {11111111-0000-0000-0000-000000000001}\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    SfcSetSilentMode(TRUE);
    const char* bytes = reinterpret_cast<const char*>(data);
    const size_t cut = std::find(bytes, bytes + size, '\0') - bytes;
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    env.PutFile("/cfg/Orv.ini", kMainIni);
    env.PutFile("/cfg/Bases/Law.ini", kBaseIni);
    env.PutFile("/cfg/OrvDbLst.ini", std::string(bytes, cut));
    env.PutFile("/cfg/OrvDbGrp.ini", cut < size ? std::string(bytes + cut + 1, size - cut - 1) : std::string());
    ClNfStorageMaster master("Root,/cfg/Orv.ini");
    std::unique_ptr<CString> html(OvcGenerateHTMLDbList2(&master, nullptr, OVC_DBLIST_EMPTY_GROUPS, nullptr));
    std::unique_ptr<CString> plain(OvcGenerateHTMLDbList(&master, "", nullptr, OVC_DBLIST_SHADE, nullptr));
    return 0;
}
