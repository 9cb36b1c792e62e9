/*
 * Builds test bases from schema text and checks the page layer of the database that is current. A
 * base is made straight into the target folder, or, for the cabinet forms, made in a temporary
 * folder and then packed. Closing and page checking both work through the global _db_current, so a
 * database must be current before its pages are walked. The walk goes from header page to map
 * pages to data pages and releases what it fixed on the way back.
 */
#include "recdb/tests/dbopenkit.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "recdb/dbopen.h"
#include "recdb/pagecache.h"
#include "recdb/pagelayout.h"
#include "recdb/slotdirectory.h"
#include "recdb/spacemap.h"
#include "tools/basemaker.h"

namespace dbtest {

namespace fs = std::filesystem;

fs::path SourceRoot()
{
    if (const char* root = std::getenv("ORV_TEST_SRCDIR"))
        return root;
    // Three steps up from this source's compiled path: recdb/tests/dbopenkit.cc gives recdb/tests,
    // then recdb, then the root. A relative compiled path resolves against the working directory.
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

std::string SchemaText(const std::string& name)
{
    // A file that cannot be opened gives an empty text here, not an error.
    std::ifstream in(SourceRoot() / "testdata" / "schemas" / (name + ".schema"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ClCompiledSchema Compile(const std::string& schemaName, const std::string& baseName)
{
    ClSchema schema;
    std::string error;
    ClCompiledSchema compiled;
    // EXPECT does not stop the function, so a failed parse is still followed by the compile step
    // and the caller gets whatever that left.
    EXPECT_TRUE(ClParseSchema(SchemaText(schemaName), &schema, &error)) << error;
    EXPECT_TRUE(ClCompileSchema(schema, baseName, &compiled, &error)) << error;
    return compiled;
}

std::string MakeBase(const std::string& schemaName, const std::string& folder, Kind kind)
{
    ClBaseRequest request;
    request.m_schemaText = SchemaText(schemaName);
    request.m_name = "DB";
    std::string error;
    if (kind == Kind::kPlain || kind == Kind::kStg) {
        request.m_folder = folder;
        request.m_form = kind == Kind::kStg ? ClBaseForm::kCompoundFile : ClBaseForm::kPlainFiles;
        return ClMakeBase(request, &error) ? "" : error;
    }
    containertest::TempFolder aside;
    request.m_folder = aside.Path();
    if (!ClMakeBase(request, &error))
        return error;
    std::vector<containertest::DataFile> files;
    // Compile's default base name "DB" matches m_name above, so these names are the files just
    // made aside.
    for (const std::string& name : Compile(schemaName).m_fileNames)
        files.push_back({name, containertest::ReadHostFile(aside.Path() + name)});
    if (!containertest::MakeStore(kind, folder, files))
        return "packing the cabinet failed";
    for (const char* file : {"DB.DBS", "DB.DBV"})
        containertest::WriteHostFile(folder + file, containertest::ReadHostFile(aside.Path() + file));
    return "";
}

DbCloser::~DbCloser()
{
    for (DB_CONTEXT* context : m_contexts) {
        // DbCloseDatabase acts on the current database only, so each one is made current first.
        _db_current = context;
        DbCloseDatabase();
    }
}

::testing::AssertionResult PageInvariantsHold(uint16_t file)
{
    DB_DATA_FILE* dataFile = _db_current->File(file);
    uint8_t* header = MmGetHeaderPage(file, MM_FIX);
    if (header == nullptr)
        return ::testing::AssertionFailure() << "header page: error " << _db_error;
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    // The loops also test result, so the first failure ends the walk but still reaches the
    // releases below.
    for (uint32_t m = 0; m < kDbMapPages && result; ++m) {
        const uint16_t summary = DbMapWord(header, m);
        if (summary & kDbMapMissing)
            continue;
        uint8_t* map = MmGetPage(dataFile, DbMapPagePhysical(m), 1, MM_FIX);
        if (map == nullptr) {
            result = ::testing::AssertionFailure() << "map page " << m << ": error " << _db_error;
            break;
        }
        for (uint32_t e = 0; e < kDbMapEntries && result; ++e) {
            const uint16_t entry = DbMapWord(map, e);
            // The summary may be too high but never too low: with a summary of 500, entries of 300
            // and 500 pass and 501 fails.
            if (DbMapFree(entry) > DbMapFree(summary))
                result = ::testing::AssertionFailure() << "map " << m << " entry " << e << " above its summary";
            if (DbMapFree(entry) == kDbFreeUnallocated || (entry & kDbMapWholePage))
                continue;
            uint8_t* page = MmGetPage(dataFile, DbDataPagePhysical(DbDataPageOf(m, e)), 1, MM_FIX);
            if (page == nullptr) {
                result = ::testing::AssertionFailure() << "data page: error " << _db_error;
                // Leaves only the entry loop, so the map page is still released.
                break;
            }
            ClSlotDirectory directory(page);
            if (!directory.IsSound())
                result = ::testing::AssertionFailure() << "page " << DbDataPageOf(m, e) << " unsound";
            else if (directory.Count() > kSlotLimit)
                result = ::testing::AssertionFailure() << "page " << DbDataPageOf(m, e) << " beyond 1023 slots";
            else if (directory.FreeBytes() != DbMapFree(entry))
                result = ::testing::AssertionFailure() << "page " << DbDataPageOf(m, e) << " has "
                                                       << directory.FreeBytes() << " free, its entry says "
                                                       << DbMapFree(entry);
            MmHeldPage(page, 1, MM_RELEASE_KEEP);
        }
        MmHeldPage(map, 1, MM_RELEASE_KEEP);
    }
    MmReleasePage(header, MM_RELEASE_KEEP);
    return result;
}

}  // namespace dbtest
