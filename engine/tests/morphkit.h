// Test helpers of the compiled word index: a store that only names the
// folder of the files, and the files written there by the writer.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/store/accessdocbase.h"
#include "engine/store/refbookid.h"
#include "engine/tests/refbookidkit.h"
#include "engine/wordindex/morphfileindex.h"
#include "platform/win/testenv.h"
#include "tools/wordindexstore.h"
#include "tools/wordindexwriter.h"

namespace morphtest {

class ClFolderStore : public ACCESS_DOC_BASE {
public:
    explicit ClFolderStore(const std::string& folder) { SetDbPath(folder.c_str()); }
    const char* GetDbName() override { return "Morph"; }

protected:
    int OpenDb(const char*, ACC_OPEN_FLAG, int32_t) override { return 0; }
    int GetNumberFilesDB() override { return 4; }
};

inline ClWordIndexFiles Build(const ClWordIndexSource& source)
{
    ClWordIndexFiles files;
    std::string why;
    EXPECT_EQ(WordIndexBuild(source, &files, &why), 0) << why;
    return files;
}

// files written to "/idx" of env, the test environment in force, and opened
// there by a new store (the caller releases it) that reads them in the
// second packed form, as a search does; null, with the failure recorded,
// when writing or opening fails.
inline ClWordIndexStore* OpenWritten(ClTestEnv& env, const ClWordIndexFiles& files)
{
    std::string why;
    if (env.MakeDir("/idx") != 0 || WordIndexWriteFiles(files, "/idx", &why) != 0) {
        ADD_FAILURE() << "the index was not written: " << why;
        return nullptr;
    }
    auto* store = new ClWordIndexStore;
    if (store->m_index.OpenFiles(store) != 0) {
        ADD_FAILURE() << "the written index does not open";
        store->Release();
        return nullptr;
    }
    store->m_index.SetPackForm(MORPH_PACK_FORM_2);
    return store;
}

using enginetest::Id;

// A TempFolder's path without its trailing '/'.
inline std::string FolderOf(const std::string& path) { return path.substr(0, path.size() - 1); }

}  // namespace morphtest
