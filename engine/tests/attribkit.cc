/*
 * Supplies the attribute-store tests with reference books that answer from memory, and with
 * helpers that write the store's plain files. While FakeRefBookMakers lives, a book the store asks
 * for comes from MakeFake, and its constructor adds it to s_made, where a test finds it by index
 * and sets its answers. The static lists are shared by all fakes, so they are emptied when the
 * makers go in and again when they come out.
 */
#include "engine/tests/attribkit.h"

#include <fstream>

#include "classlib/services/errchain.h"
#include "engine/attrib/refbookinfo.h"
#include "engine/tests/storekit.h"
#include "platform/win/lebytes.h"

namespace attribtest {

std::vector<ClFakeRefBook*> ClFakeRefBook::s_made;
std::vector<std::string> ClFakeRefBook::s_closed;
std::vector<std::string> ClFakeRefBook::s_deleted;

ClFakeRefBook::ClFakeRefBook()
{
    s_made.push_back(this);
}

void ClFakeRefBook::Reset()
{
    // The pointers are dropped without being deleted: the list does not own the books.
    s_made.clear();
    s_closed.clear();
    s_deleted.clear();
}

int ClFakeRefBook::CloseDb()
{
    s_closed.push_back(GetRefBookInfo() ? GetRefBookInfo()->pGetKeySection() : "");
    m_open = false;
    return ACCESS_DOC_BASE::CloseDb();
}

int ClFakeRefBook::OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param)
{
    // The base's CloseDb is called by name, so opening leaves no entry in s_closed and does not
    // touch m_open.
    ACCESS_DOC_BASE::CloseDb();
    SetDbPath(path);
    auto* db = new DOC_BASE(GetFullDBName(nullptr), AccToDbOpenFlag(mode), param);
    // The database is handed to the book only once it has opened; until then a failure must
    // destroy it here.
    if (IsError() || db->OpenBase(0) != 0) {
        db->Destroy();
        return false;
    }
    SetDb(db);
    return m_open = true;
}

bool ClFakeRefBook::OpenRecords(const std::string& folder)
{
    // MakeStore answers with an empty text on success, and only then is the new base opened.
    return enginetest::MakeStore("refbook", folder, "RefBook").empty() && _OpenDb(folder.c_str(), ACC_OPEN_EDIT, 0);
}

void ClFakeRefBook::FireAttach(int count, const uint32_t* folders, uint32_t doc)
{
    if (m_attachCallback)
        m_attachCallback(this, count, folders, doc, m_attachUser);
}

void ClFakeRefBook::FireDetach(int count, const uint32_t* folders, uint32_t doc)
{
    if (m_detachCallback)
        m_detachCallback(this, count, folders, doc, m_detachUser);
}

REF_BOOK_ID ClFakeRefBook::GetFolderId(uint32_t folder)
{
    auto found = m_folders.find(folder);
    return found == m_folders.end() ? REF_BOOK_ID() : found->second.first;
}

const char* ClFakeRefBook::GetFldrText(uint32_t folder, int32_t)
{
    auto found = m_folders.find(folder);
    return found == m_folders.end() ? nullptr : found->second.second.c_str();
}

int ClFakeRefBook::DeleteDoc(ClDocId)
{
    s_deleted.push_back(GetRefBookInfo() ? GetRefBookInfo()->pGetKeySection() : "");
    return true;
}

const char* ClFakeRefBook::GetRefItemName(const REF_BOOK_ID& id)
{
    auto found = m_names.find(id.GetLowId());
    return found == m_names.end() ? nullptr : found->second.c_str();
}

namespace {

ACCESS_FOLDER* MakeFake()
{
    return new ClFakeRefBook;
}

}  // namespace

FakeRefBookMakers::FakeRefBookMakers()
{
    ClFakeRefBook::Reset();
    // The kind itself is the index into m_before, so slots 0, 3 and 5 stay unused.
    for (int kind = 1; kind <= 8; ++kind)
        if (kind != 3 && kind != 5)
            m_before[kind] = ClRefBookInfo::SetRefBookMaker(kind, MakeFake);
}

FakeRefBookMakers::~FakeRefBookMakers()
{
    for (int kind = 1; kind <= 8; ++kind)
        if (kind != 3 && kind != 5)
            ClRefBookInfo::SetRefBookMaker(kind, m_before[kind]);
    ClFakeRefBook::Reset();
}

std::string Entries(std::initializer_list<uint32_t> words)
{
    std::string out;
    for (uint32_t word : words) {
        uint8_t bytes[4];
        LeStore32(bytes, word);
        out.append(reinterpret_cast<const char*>(bytes), 4);
    }
    return out;
}

std::string WriteFile(const containertest::TempFolder& folder, const std::string& name, const std::string& text)
{
    const std::string path = folder.Path() + name;
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

}  // namespace attribtest
