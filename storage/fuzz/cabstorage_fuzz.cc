// Fuzz target: a cabinet file storage over hostile files. The input is
// split at the 16-bit length in its first two bytes: the first part is a
// stored directory image, the rest a cabinet. The storage is configured
// twice in the OS seam's in-memory files: from the image, its cabinets
// (every name the image gives) found in the image's folder where the
// cabinet lies as "x.cab"; and from the cabinet alone, whose directory is
// built on the first search. Every search must give names in order, each
// NUL-terminated and shorter than 260 bytes, each that a pattern can name
// as it stands found again by an exact search; opening and reading them must give an answer, never a crash, a
// hang or a read outside the data.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/streamcache.h"
#include "classlib/services/inidata.h"
#include "classlib/services/inifileset.h"
#include "classlib/services/initree.h"
#include "classlib/services/msgboxhook.h"
#include "platform/win/testenv.h"
#include "storage/objects/tavcabstorage.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

// Whether a search pattern names exactly this name: it is as normalisation
// leaves a pattern and does not end in "*".
bool SearchableAsIs(const std::string& name)
{
    for (const char c : name) {
        if (CabNameChar(static_cast<uint8_t>(c)) != static_cast<uint8_t>(c))
            return false;
    }
    return name.empty() || name.back() != '*';
}

void Exercise(ClTavCabFileStorage& storage)
{
    const char* name = nullptr;
    void* handle = nullptr;
    if (storage.FindFirst("*", &name, &handle) != S_OK) {
        if (handle)
            Fail();
        return;
    }
    std::string previous;
    for (int seen = 0; seen < 64; ++seen) {
        const size_t length = strnlen(name, 260);
        if (length >= 260 || (seen > 0 && std::strcmp(previous.c_str(), name) > 0))
            Fail();
        previous = name;
        if (SearchableAsIs(previous)) {
            const char* again = nullptr;
            void* exact = nullptr;
            if (storage.FindFirst(previous.c_str(), &again, &exact) != S_OK ||
                std::strcmp(again, previous.c_str()) != 0)
                Fail();
            storage.FindClose(exact);
        }
        if (seen < 4) {
            IStream* stream = nullptr;
            if (storage.OpenStream(previous.c_str(), &stream) == S_OK) {
                char buffer[512];
                ULONG got = 0;
                for (int reads = 0; reads < 64 && stream->Read(buffer, sizeof buffer, &got) == S_OK && got; ++reads) {
                }
                stream->Release();
            }
        }
        if (storage.FindNext(handle, &name) != S_OK)
            break;
    }
    storage.FindClose(handle);
}

void RunStorage(const char* section)
{
    auto* set = new ClIniFileSet;
    ClIniFileNode* file = set->AddFile(new ClIniFileNode("/fuzz/base.ini"));
    set->LoadText(file, section, section + std::strlen(section), FALSE, FALSE);
    ClIniSectionNode* files = IniFindSection(file, "Files", FALSE);
    auto* ini = new ClIniData;
    ini->Attach(set, files, files);
    auto* storage = static_cast<ClTavCabFileStorage*>(RUNTIME_CLASS(ClTavCabFileStorage)->CreateObject());
    if (storage->Init(ini->GetIniData()) == S_OK)
        Exercise(*storage);
    storage->ExternalRelease();
    ini->ExternalRelease();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SfcSetSilentMode(TRUE);
    if (size < 2)
        return 0;
    const size_t split = std::min<size_t>(size - 2, static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8);
    const std::string image(reinterpret_cast<const char*>(data) + 2, split);
    const std::string cabinet(reinterpret_cast<const char*>(data) + 2 + split, size - 2 - split);

    ClTestEnv env;
    ClTestEnvScope scope(&env);
    env.PutFile("/fuzz/files.dir", image);
    env.PutFile("/fuzz/x.cab", cabinet);
    RunStorage("[Files]\nCabDir = /fuzz/files.dir\nCabFolder = /fuzz\n");
    RunStorage("[Files]\nCabFile = /fuzz/x.cab\n");
    // Nothing extracted here may serve the next input.
    ClStreamCache::Process().TestDropUnreferenced();
    return 0;
}
