// Fuzz target for compound files opened for writing: the input, a whole
// file, is opened for reading and writing in the in-memory test
// environment (transacted when the last byte's low bit is set, else
// direct); every element is walked, a stream is added, the first stream of
// the root is written past its end, a storage is added and the root's
// first element removed, and the changes committed. A damaged file must be
// refused or changed within its bytes, never crash or hang; a file whose
// commit succeeded opens read-only again and gives back the added stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/cfb/cfbapi.h"
#include "platform/cfb/fuzz/cfbfuzzwalk.h"
#include "platform/win/testenv.h"

namespace {

const char16_t kAdded[] = u"Added";
const char kText[] = "written by the fuzz target";

// The root's first element of a type (its name freed by the caller), or false.
bool FirstElement(IStorage* root, DWORD type, STATSTG* found)
{
    IEnumSTATSTG* elements = nullptr;
    if (FAILED(root->EnumElements(0, nullptr, 0, &elements)))
        return false;
    bool have = false;
    STATSTG stat;
    while (!have && elements->Next(1, &stat, nullptr) == S_OK) {
        if (stat.type == type || type == 0) {
            *found = stat;
            have = true;
        } else {
            CoTaskMemFree(stat.pwcsName);
        }
    }
    elements->Release();
    return have;
}

void Change(IStorage* root)
{
    const DWORD open = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    STATSTG first;
    if (FirstElement(root, STGTY_STREAM, &first)) {
        IStream* stream = nullptr;
        if (SUCCEEDED(root->OpenStream(first.pwcsName, nullptr, open, 0, &stream))) {
            LARGE_INTEGER end{};
            end.QuadPart = 0;
            ULARGE_INTEGER at{};
            if (SUCCEEDED(stream->Seek(end, STREAM_SEEK_END, &at)))
                (void)stream->Write(kText, sizeof kText, nullptr);
            stream->Release();
        }
        CoTaskMemFree(first.pwcsName);
    }
    IStorage* child = nullptr;
    if (SUCCEEDED(root->CreateStorage(u"Folder", open | STGM_CREATE, 0, 0, &child)))
        child->Release();
    if (FirstElement(root, 0, &first)) {
        if (std::u16string_view(first.pwcsName) != kAdded)
            (void)root->DestroyElement(first.pwcsName);
        CoTaskMemFree(first.pwcsName);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    env.PutFile("/in.stg", std::string(reinterpret_cast<const char*>(data), size));
    const bool transacted = size > 0 && (data[size - 1] & 1);
    IStorage* root = nullptr;
    if (FAILED(CfbOpenHostFile("/in.stg", STGM_READWRITE | STGM_SHARE_EXCLUSIVE | (transacted ? STGM_TRANSACTED : 0),
                               &root)))
        return 0;
    CfbFuzzWalk(root, 0);
    IStream* added = nullptr;
    bool wrote = false;
    if (SUCCEEDED(root->CreateStream(kAdded, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, 0, &added))) {
        ULONG done = 0;
        wrote = SUCCEEDED(added->Write(kText, sizeof kText, &done)) && done == sizeof kText;
        added->Release();
    }
    Change(root);
    const bool committed = SUCCEEDED(root->Commit(STGC_DEFAULT));
    root->Release();
    if (!committed || !wrote)
        return 0;
    // What the commit made must read back.
    if (FAILED(CfbOpenHostFile("/in.stg", STGM_READ | STGM_SHARE_DENY_WRITE, &root)))
        std::abort();
    CfbFuzzWalk(root, 0);
    IStream* stream = nullptr;
    char back[sizeof kText] = {};
    ULONG got = 0;
    if (FAILED(root->OpenStream(kAdded, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream)) ||
        FAILED(stream->Read(back, sizeof back, &got)) || got != sizeof kText || std::memcmp(back, kText, got) != 0)
        std::abort();
    stream->Release();
    root->Release();
    return 0;
}
