// Fuzz target: the base definition file. Any bytes are read as a definition
// from the in-memory test environment (message boxes off): no crash, no
// hang, no read outside the text; a definition that reads has at least the
// built-in attributes and a saved open mode, and every reference book it
// declares has a key.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "classlib/services/errchain.h"
#include "classlib/services/fuzz/fuzzenv.h"
#include "engine/tests/defonlystore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClFuzzEnv fuzz;
    ClTestEnv& env = fuzz.Env();
    env.MakeDir("/def");
    if (!env.PutFile("/def/Attrib.def", std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    CleareError();
    auto* store = new ClDefOnlyStore;
    if (store->ReadDefinition("/def/Attrib.def", ACC_OPEN_DEFAULT)) {
        if (!store->FindAttrib(ATTR_ID_PATH) || store->GetSaveOpenFlags() == ACC_OPEN_DEFAULT)
            std::abort();
        for (int i = 0; i < store->GetRefBookList().GetSize(); ++i)
            if (!*store->GetRefBookList().GetAt(i)->pGetKeyPathRefBook())
                std::abort();
    }
    store->Release();
    CleareError();
    return 0;
}
