// Fuzz target for the compound-file reader: the input is a whole file,
// opened read-only from the in-memory test environment; every storage is
// walked and every stream read to its end. A damaged file must be refused
// or read within its bytes, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/cfb/cfbapi.h"
#include "platform/cfb/fuzz/cfbfuzzwalk.h"
#include "platform/win/testenv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    env.PutFile("/in.stg", std::string(reinterpret_cast<const char*>(data), size));
    IStorage* root = nullptr;
    if (SUCCEEDED(CfbOpenHostFile("/in.stg", STGM_READ | STGM_SHARE_DENY_WRITE, &root))) {
        CfbFuzzWalk(root, 0);
        root->Release();
    }
    return 0;
}
