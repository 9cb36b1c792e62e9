#include "engine/tests/attribkit.h"

#include <fstream>

#include "engine/refbookinfo.h"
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
    s_made.clear();
    s_closed.clear();
    s_deleted.clear();
}

int ClFakeRefBook::CloseDb()
{
    s_closed.push_back(GetRefBookInfo() ? GetRefBookInfo()->pGetKeySection() : "");
    m_open = false;
    return true;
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
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

}  // namespace attribtest
