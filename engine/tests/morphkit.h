// Test helpers of the compiled word index: a store that only names the
// folder of the files, and the files written there by the writer.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/store/accessdocbase.h"
#include "engine/store/refbookid.h"
#include "engine/tests/refbookidkit.h"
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

using enginetest::Id;

// A TempFolder's path without its trailing '/'.
inline std::string FolderOf(const std::string& path) { return path.substr(0, path.size() - 1); }

}  // namespace morphtest
