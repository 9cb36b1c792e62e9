/*
 * Makes, opens and closes folder stores for tests and edits the schema texts they are made from.
 * MakeText builds a base in a fresh temporary folder, Open puts a store object and the parent
 * cursor over it, and Close takes both down and has the files checked unless errors are pending.
 * The helpers that add folders or read the system record need an open store.
 */
#include "engine/tests/folderkit.h"

#include <regex>
#include <sstream>

#include "classlib/services/errchain.h"
#include "engine/tests/storekit.h"
#include "recdb/tests/checkkit.h"
#include "recdb/tests/dbopenkit.h"

namespace foldertest {

std::string EditedSchema(const std::string& schema, const std::string& from, const std::string& to)
{
    // Word boundaries keep "Folder" from matching inside "FolderName". The word goes into the
    // pattern unescaped.
    const std::regex word("\\b" + from + "\\b");
    std::istringstream in(dbtest::SchemaText(schema));
    std::string out, line;
    while (std::getline(in, line)) {
        if (std::regex_search(line, word) && to.empty())
            continue;
        out += std::regex_replace(line, word, to) + "\n";
    }
    return out;
}

std::string DropLine(std::string text, const std::string& line, int n)
{
    size_t at = 0;
    for (int i = 0; i <= n; ++i)
        at = text.find(line + "\n", i == 0 ? 0 : at + 1);
    if (at == std::string::npos) {
        ADD_FAILURE() << line;
        return text;
    }
    return text.erase(at, line.size() + 1);
}

int ClFolderTestStore::OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param)
{
    CloseDb();
    SetDbPath(path);
    auto* db = new FOLDER_DATA_BASE(GetFullDBName(nullptr), AccToDbOpenFlag(mode), param);
    // Until SetDb takes it, db belongs to this method, so a failure on either side of the || must
    // destroy it here.
    if (IsError() || db->OpenBase(0) != 0) {
        db->Destroy();
        return false;
    }
    SetDb(db);
    return true;
}

void FolderStoreTest::SetUp()
{
    CleareError();
}

void FolderStoreTest::TearDown()
{
    // Close comes before the errors are cleared because it reads them to decide whether to run the
    // checker.
    Close();
    CleareError();
}

std::string FolderStoreTest::SchemaText(const std::string& schema)
{
    return dbtest::SchemaText(schema);
}

void FolderStoreTest::MakeText(const std::string& text, ClBaseForm form)
{
    // The old store must be closed before its temporary folder is replaced.
    Close();
    m_folder = std::make_unique<containertest::TempFolder>();
    ClBaseRequest request;
    request.m_schemaText = text;
    request.m_folder = Path();
    request.m_name = "RefBook";
    request.m_form = form;
    std::string error;
    ASSERT_TRUE(ClMakeBase(request, &error)) << error;
}

bool FolderStoreTest::Open(ACC_OPEN_FLAG mode, const std::string& folder)
{
    Close();
    // Kept in m_store before the open is tried, so Close also releases a store that failed to
    // open.
    m_store = new ClFolderTestStore();
    m_checked = (folder.empty() ? Path() : folder) + "REFBOOK.DBS";
    if (!m_store->_OpenDb(folder.empty() ? Path().c_str() : folder.c_str(), mode, 0))
        return false;
    return m_parent.Init(Db());
}

void FolderStoreTest::Close()
{
    if (!m_store)
        return;
    // The cursor was set up on the store's database, so it is freed first.
    m_parent.Free();
    m_store->Release();
    m_store = nullptr;
    if (ERRORS::GetLastErrors())
        return;  // a failed open or a failing test: the files are judged elsewhere
    EXPECT_TRUE(checktest::BaseIsSound(m_checked));
}

uint32_t FolderStoreTest::Folder(const char* name, uint32_t parent, const REF_BOOK_ID& id)
{
    const uint32_t folder = Db()->CreateFolderRecord(name, id.IsEmpty() ? Db()->NewFolderId() : id);
    EXPECT_NE(folder, 0u) << name << testing::PrintToString(enginetest::ChainCodes());
    if (folder && parent) {
        EXPECT_TRUE(m_parent.AttachSubFolder(parent, folder)) << testing::PrintToString(enginetest::ChainCodes());
    }
    return folder;
}

uint32_t FolderStoreTest::Root()
{
    return Folder("Root", 0, ROOT_BOOK_ID);
}

uint32_t FolderStoreTest::SystemOrder()
{
    return Db()->GetFolderSystemRecord()->m_order.GetValue();
}

std::vector<uint8_t> FolderStoreTest::Reserved()
{
    DB_BYTE_FIELD& field = Db()->GetFolderSystemRecord()->m_reserved;
    const auto* value = static_cast<const uint8_t*>(field.GetField());
    // A field without a value gives an empty vector.
    return value ? std::vector<uint8_t>(value, value + field.GetLength()) : std::vector<uint8_t>{};
}

}  // namespace foldertest
