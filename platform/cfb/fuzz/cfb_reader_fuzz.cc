// Fuzz target for the compound-file reader: the input is a whole file,
// opened read-only from the in-memory test environment; every storage is
// walked and every stream read to its end. A damaged file must be refused
// or read within its bytes, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/cfb/cfbapi.h"
#include "platform/com/combase.h"
#include "platform/win/testenv.h"

namespace {

void Walk(IStorage* storage, int depth)
{
    IEnumSTATSTG* elements = nullptr;
    if (depth > 64 || FAILED(storage->EnumElements(0, nullptr, 0, &elements)))
        return;
    STATSTG stat;
    while (elements->Next(1, &stat, nullptr) == S_OK) {
        if (stat.type == STGTY_STREAM) {
            IStream* stream = nullptr;
            if (SUCCEEDED(storage->OpenStream(stat.pwcsName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
                uint8_t buffer[4096];
                ULONG got = 0;
                while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &got)) && got > 0) {
                }
                stream->Release();
            }
        } else {
            IStorage* child = nullptr;
            if (SUCCEEDED(storage->OpenStorage(stat.pwcsName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                               &child))) {
                Walk(child, depth + 1);
                child->Release();
            }
        }
        CoTaskMemFree(stat.pwcsName);
    }
    elements->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    env.PutFile("/in.stg", std::string(reinterpret_cast<const char*>(data), size));
    IStorage* root = nullptr;
    if (SUCCEEDED(CfbOpenHostFile("/in.stg", STGM_READ | STGM_SHARE_DENY_WRITE, &root))) {
        Walk(root, 0);
        root->Release();
    }
    return 0;
}
