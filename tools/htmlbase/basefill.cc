/*
 * Writes one attribute document and one classifier entry per page through the engine's stores,
 * then the title order and the document list. Open comes first and makes the roots' top folders;
 * AddPage finds or makes a page's folder through Folder and gathers its title; Finish turns the
 * gathered titles into ranks, flushes and closes. A failed step is logged with the engine's chain
 * codes and answers false, and the destructor closes whatever is still open.
 */
#include "tools/htmlbase/basefill.h"

#include <algorithm>
#include <ctime>

#include "classlib/services/errchain.h"
#include "classlib/services/inidata.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "engine/store/refbookid.h"
#include "platform/win/codepage.h"
#include "tools/htmlbase/baseconfig.h"
#include "tools/htmlbase/basestores.h"
#include "tools/htmlbase/chaincodes.h"

const uint8_t kEmptySortFile[12] = {};

namespace {

// Titles in the order of the sort file: case-insensitive, then by bytes.
bool TitleBefore(const std::pair<std::string, uint32_t>& a, const std::pair<std::string, uint32_t>& b)
{
    // Only the common length is compared letter by letter; when it is equal the shorter title goes
    // first, and titles equal but for case go by page number: "Abc" of page 7 comes after "ABC" of
    // page 3. The number keeps the order fixed, as std::sort may otherwise leave equal titles in
    // any order.
    const size_t n = std::min(a.first.size(), b.first.size());
    for (size_t i = 0; i < n; ++i) {
        const uint8_t x = Cp1251FoldCase(static_cast<uint8_t>(a.first[i]));
        const uint8_t y = Cp1251FoldCase(static_cast<uint8_t>(b.first[i]));
        if (x != y)
            return x < y;
    }
    if (a.first.size() != b.first.size())
        return a.first.size() < b.first.size();
    return a.second < b.second;
}

}  // namespace

ClBaseFiller::~ClBaseFiller()
{
    (void)Close();
    CleareError();
}

// Releases the stores before the database that gave them, and the configuration last, as
// m_db->Close still takes it. Each pointer is nulled, so a second call, such as the destructor's
// after Finish, does nothing and answers true.
bool ClBaseFiller::Close()
{
    if (m_classifier)
        m_classifier->Release();
    m_classifier = nullptr;
    if (m_attrib)
        m_attrib->Release();
    m_attrib = nullptr;
    bool closed = true;
    if (m_db) {
        closed = SUCCEEDED(m_db->Close(m_ini));
        m_db->Release();
    }
    m_db = nullptr;
    if (m_ini)
        m_ini->Release();
    m_ini = nullptr;
    return closed;
}

bool ClBaseFiller::Fail(const std::string& what)
{
    m_sink->Log(kCompileError, what + " (" + ClChainCodes() + ")");
    return false;
}

bool ClBaseFiller::Open(const std::string& iniPath, const std::string& section, const std::vector<std::string>& titles)
{
    m_ini = ClReadBaseIni(iniPath, section);
    if (!m_ini)
        return Fail("файл настроек базы не читается");
    m_db = CAccMultyDB::CreateInstance();
    if (!m_db || FAILED(m_db->Open(m_ini, ACC_MULTY_NO_MORPH)))
        return Fail("база не открылась для заполнения");
    if (FAILED(m_db->hGetAccAttr(&m_attrib)) || FAILED(m_db->hGetAccFldr(kBaseAttrRubric, &m_classifier)))
        return Fail("хранилища базы недоступны");
    // Technical mode: "Docid.dat" is written once at the end.
    m_attrib->SetTech(1);
    // m_tops keeps the order of titles, because a page's m_root is an index into it.
    for (size_t i = 0; i < titles.size(); ++i) {
        const uint32_t top = m_classifier->CreateFolder(titles[i].c_str(), EMPTY_BOOK_ID);
        if (!top || !m_classifier->AttachSubFolder(m_classifier->GetRootFolder(), top))
            return Fail("папка классификатора не создана: " + titles[i]);
        m_tops.push_back(top);
    }
    return true;
}

// Answers the folder for the first depth names of path below a root, making missing levels parents
// first, or 0 on failure. For {"a", "b"} at depth 2 it makes "a" under the root's top folder and
// "b" under "a"; a later page in {"a", "c"} finds "a" in m_folders and makes only "c".
uint32_t ClBaseFiller::Folder(int root, const std::vector<std::string>& path, size_t depth)
{
    if (depth == 0)
        return m_tops[static_cast<size_t>(root)];
    // The key is the whole path down to this level, not the last name alone, so folders of the
    // same name under different parents stay apart.
    const std::vector<std::string> key(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(depth));
    const auto found = m_folders.find({root, key});
    if (found != m_folders.end())
        return found->second;
    const uint32_t parent = Folder(root, path, depth - 1);
    if (!parent)
        return 0;
    const uint32_t folder = m_classifier->CreateFolder(path[depth - 1].c_str(), EMPTY_BOOK_ID);
    if (!folder || !m_classifier->AttachSubFolder(parent, folder))
        return 0;
    // Remembered only once attached, so a folder that failed halfway is not handed to a later
    // page.
    m_folders[{root, key}] = folder;
    return folder;
}

bool ClBaseFiller::AddPage(const ClBasePage& page)
{
    const ClDocId id(page.m_number, 0);
    if (!m_attrib->CreateDoc(id))
        return Fail("документ не создан: " + page.m_path);
    std::time_t when = static_cast<std::time_t>(page.m_modified);
    std::tm local{};
    // The day is taken in the machine's local time zone, so one timestamp can give different dates
    // on different machines.
    localtime_r(&when, &local);
    // tm_year counts from 1900 and tm_mon from 0. For 5 March 2024 the year is 0x07E8 and the four
    // bytes are 0x07, 0xE8, 3, 5.
    const int year = local.tm_year + 1900;
    // Stored as year (high byte first), month, day.
    const uint8_t date[4] = {static_cast<uint8_t>(year >> 8), static_cast<uint8_t>(year),
                             static_cast<uint8_t>(local.tm_mon + 1), static_cast<uint8_t>(local.tm_mday)};
    if (!m_attrib->SetDocAttrib(page.m_title.c_str(), m_attrib->FindAttrib(ATTR_ID_TITLE), 0) ||
        !m_attrib->SetDocAttrib(page.m_path.c_str(), m_attrib->FindAttrib(ATTR_ID_PATH), 0) ||
        !m_attrib->SetDocAttrib(date, m_attrib->FindAttrib(kBaseAttrDate), 0) || !m_attrib->FlashDocument())
        return Fail("значения документа не записаны: " + page.m_path);
    const uint32_t folder = Folder(page.m_root, page.m_folders, page.m_folders.size());
    if (!folder)
        return Fail("папка классификатора не создана: " + page.m_path);
    const uint32_t record = m_classifier->CreateDoc(id);
    if (!record || !m_classifier->AttachDoc(folder, record))
        return Fail("документ не включён в классификатор: " + page.m_path);
    // Reached only when every step above succeeded, so the title order names no page that lacks
    // its record or folder.
    m_titles.push_back({page.m_title, page.m_number});
    return true;
}

bool ClBaseFiller::Finish()
{
    // Two sorts: the first fixes each title's rank, counted from 1, the second puts the entries in
    // document order. With "b" on page 1 and "a" on page 2, page 1 gets rank 2 and page 2 rank 1,
    // and the entry of page 1 is still written first.
    std::sort(m_titles.begin(), m_titles.end(), TitleBefore);
    ORDER_ART_ID_ARR entries;
    for (size_t i = 0; i < m_titles.size(); ++i)
        entries.push_back({m_titles[i].second, 0, static_cast<uint32_t>(i + 1)});
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.m_artId < b.m_artId; });
    if (entries.empty())
        entries.push_back({0, 0, 0});
    // The title is a built-in attribute, which the store's list of sort-file
    // attributes (the definition's own) never holds: its file is the one
    // every sort by title reads, so it is written by name.
    ClAttribBase* title = m_attrib->FindAttrib(ATTR_ID_TITLE);
    if (!title || !m_attrib->WriteSortFile(entries, title))
        return Fail(std::string("файл сортировки не записан: ") + (title ? title->GetSortFile() : "TITLE"));
    m_attrib->CreateAllDocsArray();
    if (!m_attrib->SaveAllDocsArray())
        return Fail("список документов не записан");
    if (FAILED(m_db->DbFlush()))
        return Fail("база не записана");
    // Closed here and not left to the destructor, which drops the result.
    if (!Close())
        return Fail("база не закрылась после записи");
    CleareError();
    return true;
}
