// Feeds arbitrary bytes to a folder store as its files: the input is split
// into NAME.DBS, NAME.DBV and the eight data files (each part a 32-bit
// little-endian length and its bytes, as basefuzzkit.h cuts them). The
// checker walks the base, its folder pass included; then the folder-tree
// store opens it and walks the tree both ways, asking at each folder for
// its name, its ancestors, whether the root lies above it and how many
// documents its closure holds, and fills the root's cache. Every walk is
// bounded by its callback. Whatever the files hold, it must end without a
// crash, a hang or a read outside the data.
#include <cstdint>
#include <string>

#include "classlib/services/errchain.h"
#include "engine/folders/dbfolder.h"
#include "tools/fuzz/basefuzzkit.h"

namespace {

const char* const kFiles[] = {"REFBOOK.DBS",  "REFBOOK.DBV",  "REFBOOK.dat",  "REFBOOK1.dat", "REFBOOK2.dat",
                              "REFBOOK3.dat", "REFBOOK4.dat", "REFBOOK5.dat", "REFBOOK6.dat", "REFBOOK7.dat"};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];
constexpr int kFolderBudget = 200;

class ClFuzzFolderStore : public DB_FOLDER {
public:
    const char* GetDbName() override { return "RefBook"; }

protected:
    const char* GetDefaultTitle() override { return "Рубрикатор"; }
};

struct Budget {
    DB_FOLDER* store;
    uint32_t root;
    int left;
};

int Look(uint32_t folder, uint32_t, int, void* user)
{
    auto* budget = static_cast<Budget*>(user);
    DB_FOLDER* store = budget->store;
    store->GetFolderName(folder);
    CleareError();
    DBA_ARRAY ancestors;
    store->GetAllParents(folder, &ancestors, true);
    CleareError();
    store->FindSubFolderRecursive(budget->root, folder);
    CleareError();
    store->GetNumberSubDocument(folder);
    CleareError();
    return --budget->left <= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClTestEnv env;
    const std::vector<std::string> parts = basefuzz::SplitParts(data, size, kFileCount);
    for (size_t i = 0; i < parts.size(); ++i)
        if (!parts[i].empty())
            env.PutFile(std::string("/fz/") + kFiles[i], parts[i]);
    ClTestEnvScope scope(&env);
    DB_CONTEXT* previous = _db_current;
    std::vector<std::string> problems;
    (void)ClCheckDatabase("/fz/REFBOOK.DBS", &problems);

    CleareError();
    auto* store = new ClFuzzFolderStore();
    if (store->_OpenDb("/fz", ACC_OPEN_READ, 0)) {
        Budget budget{store, store->GetRootFolder(), kFolderBudget};
        CleareError();
        for (const uint32_t flags : {0x20u, 0x28u}) {
            DBA_ARRAY path;
            store->EnumerateFolderTree(&path, Look, &budget, flags, Look, &budget);
            CleareError();
            budget.left = kFolderBudget;
        }
        for (int step = 0; step < kFolderBudget && !store->CacheStep(); ++step)
            CleareError();
        delete store->GetAllSubFolder(budget.root, nullptr);
    }
    CleareError();
    store->Release();
    CleareError();
    _db_current = previous;
    return 0;
}
