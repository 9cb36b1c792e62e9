// The attributes store's definition, its reference books and its document
// operations; the values of documents are in accessdocvalues.cc.
#include "engine/attrib/accessdocattrib.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "classlib/services/errchain.h"
#include "classlib/services/inidata.h"
#include "classlib/services/sfccreate.h"
#include "engine/folders/accessfolder.h"
#include "engine/store/attrerror.h"
#include "engine/attrib/defparam.h"

namespace {

constexpr uint16_t kAttrDefinitionNotRead = 8051;
constexpr uint16_t kAttrNoDefinition = 8053;
constexpr uint16_t kAttrNoAttributes = 8063;
constexpr int kBuiltInIds[] = {ATTR_ID_TITLE, ATTR_ID_PATH, ATTR_ID_REVISION, ATTR_ID_SYSTEMFLAG};

// Releases the configuration the reader made, after dropping the recorded
// "RefBooks" section that holds a reference on it.
struct DefinitionIni {
    ISrvIniData* m_ini = nullptr;
    ~DefinitionIni()
    {
        SetRefBooksSection(nullptr, nullptr);
        if (m_ini)
            m_ini->Release();
    }
};

ClDocId MainRecordId(ClDocId id)
{
    id.RefineFieldId();
    return id;
}

}  // namespace

ACCESS_DOC_ATTRIBUTES::~ACCESS_DOC_ATTRIBUTES()
{
    delete m_docIds;
}

void ACCESS_DOC_ATTRIBUTES::pSetDocIdArr(ClDocIdArr* ids)
{
    if (ids != m_docIds)
        delete m_docIds;
    m_docIds = ids;
    m_docIdsRun = ClRunKnown::kUnknown;
}

bool ACCESS_DOC_ATTRIBUTES::DocIdArrIsRun()
{
    if (m_docIdsRun == ClRunKnown::kUnknown) {
        const INT_PTR count = m_docIds ? m_docIds->GetSize() : 0;
        const ClDocId* ids = count > 0 ? m_docIds->GetData() : nullptr;
        bool run = count > 0;
        for (INT_PTR i = 1; run && i < count; ++i)
            run = ids[i].GetArtId() == uint64_t{ids[i - 1].GetArtId()} + 1;
        m_docIdsRun = run ? ClRunKnown::kRun : ClRunKnown::kNotRun;
    }
    return m_docIdsRun == ClRunKnown::kRun;
}

int ACCESS_DOC_ATTRIBUTES::Open(const char* defPath, const char* dbPath, ACC_OPEN_FLAG mode, int32_t param)
{
    SetDbPath(dbPath);
    if (!ReadDefinition(defPath, mode))
        return false;
    return _OpenDb(GetDbPath(), GetSaveOpenFlags(), param);
}

int ACCESS_DOC_ATTRIBUTES::ReadDefinition(const char* defPath, ACC_OPEN_FLAG mode)
{
    m_defPath = defPath && *defPath ? std::string(defPath) : std::string(GetFullDBName(nullptr)) + ".def";
    if (!ReadDefinition())
        return false;
    if (mode != ACC_OPEN_DEFAULT || GetSaveOpenFlags() == ACC_OPEN_DEFAULT)
        SetSaveOpenFlags(mode != ACC_OPEN_DEFAULT ? mode : ACC_OPEN_READ);
    return true;
}

int ACCESS_DOC_ATTRIBUTES::ReadDefinition()
{
    DefinitionIni def;
    SetRefBooksSection(nullptr, nullptr);
    const std::string init = "Global," + m_defPath;
    if (FAILED(SfcNewInstance(RUNTIME_CLASS(ClIniData), nullptr, IID_ISrvIniData, reinterpret_cast<void**>(&def.m_ini),
                              reinterpret_cast<LPBYTE>(const_cast<char*>(init.c_str())),
                              static_cast<int>(init.size()))) ||
        !def.m_ini) {
        AttrSetErrorCode(kAttrNoDefinition, nullptr);
        return false;
    }
    ISrvIniData* ini = def.m_ini;
    SetSaveOpenFlags(static_cast<ACC_OPEN_FLAG>(ReadDefInt(ini, "OpenMode")));
    ClSrvIniSection root;
    ini->GetCurrentSection(&root);
    bool read = true;
    if (SUCCEEDED(SelectDefSection(ini, "RefBooks"))) {
        ClSrvIniSection books;
        read = SUCCEEDED(ini->GetCurrentSection(&books)) && SetRefBooksSection(ini, &books);
        ini->SetSection(&root);
    }
    read = read && ReadAttributes(ini);
    ini->SetSection(&root);
    if (!read) {
        AttrSetErrorCode(kAttrDefinitionNotRead, nullptr);
        return false;
    }
    if (!IsError() && SUCCEEDED(SelectDefSection(ini, "Dicts"))) {
        m_mainDict = ReadDefParam(ini, "MainDict");
        m_altDict = ReadDefParam(ini, "AltDict");
        m_synDict = ReadDefParam(ini, "SynDict");
        ini->SetSection(&root);
    }
    return true;
}

bool ACCESS_DOC_ATTRIBUTES::ReadAttributes(ISrvIniData* ini)
{
    if (FAILED(SelectDefSection(ini, "Attributes")))
        return false;
    ClSrvIniSection* sections = nullptr;
    int count = 0;
    const HRESULT listed = ini->GetSubSections(&sections, &count);
    // The configuration answers E_FAIL for a section without sub-sections.
    if (listed == E_FAIL || (SUCCEEDED(listed) && count == 0)) {
        delete[] sections;
        AttrSetErrorCode(kAttrNoAttributes, nullptr);
        return false;
    }
    if (FAILED(listed))
        return false;
    m_attribs.RemoveAll();
    bool read = true;
    for (int i = 0; i < count && read; ++i) {
        if (FAILED(ini->SetSection(&sections[i]))) {
            read = false;
            break;
        }
        auto* attrib = new ClAttribBase;
        read = attrib->Init(this, ini);
        if (read)
            m_attribs.Add(attrib);
        attrib->Release();
    }
    delete[] sections;
    if (!read)
        return false;
    m_sortAttribs.RemoveAll();
    for (INT_PTR i = 0; i < m_attribs.GetSize(); ++i)
        if (ClAttribBase* attrib = m_attribs.GetAt(i); *attrib->GetSortFile())
            m_sortAttribs.Add(attrib);
    for (int id : kBuiltInIds) {
        if (FindAttrib(id))
            continue;
        auto* attrib = new ClAttribBase;
        read = attrib->Init(this, id);
        if (read)
            m_attribs.Add(attrib);
        attrib->Release();
        if (!read)
            return false;
    }
    return true;
}

int ACCESS_DOC_ATTRIBUTES::CloseDb()
{
    int closed = ACCESS_DOC_BASE::CloseDb();
    for (INT_PTR i = m_attribs.GetSize() - 1; i >= 0; --i)
        if (ACCESS_FOLDER* book = m_attribs.GetAt(i)->GetAccRefBook()) {
            // A book's close starts from an empty chain; what it reports
            // goes on top of the causes before it, and its failure is the
            // store's (a store whose close failed may keep a journal).
            const ERRORS_ASIDE aside;
            closed = book->CloseDb() && closed;
        }
    m_sortAttribs.RemoveAll();
    m_attribs.RemoveAll();
    return closed;
}

int ACCESS_DOC_ATTRIBUTES::DbFlush()
{
    // A list that could not be removed when it fell behind must not outlive
    // the flush that makes the records hold what it lacks.
    if (m_docIdsAhead && !m_docIdsFileGone)
        m_docIdsFileGone = RemoveAllDocsFile();
    // A failed flush answers -1, which must not pass for success: only 1 does.
    bool flushed = ACCESS_DOC_BASE::DbFlush() == 1;
    if (flushed && m_docIdsAhead) {
        // The records now hold the array; a failed write removes the file.
        SaveAllDocsArray();
        m_docIdsAhead = false;
    }
    for (int i = 0; i < m_refBooks.GetSize(); ++i)
        if (ACCESS_FOLDER* book = m_refBooks.GetAt(i)->pGetAccFldr())
            flushed = (book->DbFlush() == 1) && flushed;
    return flushed;
}

int ACCESS_DOC_ATTRIBUTES::DbUndo()
{
    bool undone = ACCESS_DOC_BASE::DbUndo() == 1;
    // Undone, the records are back at their last flush, which the array ran
    // ahead of: it is built again from them. A container that cannot undo
    // keeps every change, and the array with them. A list the records could
    // not give whole is not written: it stays ahead, to be built at the next
    // open.
    if (undone && m_docIdsAhead) {
        CreateAllDocsArray();
        if (!IsError()) {
            SaveAllDocsArray();
            m_docIdsAhead = false;
        }
    }
    for (int i = 0; i < m_refBooks.GetSize(); ++i)
        if (ACCESS_FOLDER* book = m_refBooks.GetAt(i)->pGetAccFldr())
            undone = (book->DbUndo() == 1) && undone;
    return undone;
}

uint32_t ACCESS_DOC_ATTRIBUTES::GetHandlDoc(ClDocId id)
{
    return ACCESS_DOC_BASE::GetHandlDoc(MainRecordId(id));
}

int ACCESS_DOC_ATTRIBUTES::FindArticle(ClDocId id)
{
    return ACCESS_DOC_BASE::FindArticle(MainRecordId(id));
}

uint32_t ACCESS_DOC_ATTRIBUTES::CreateDoc(ClDocId id)
{
    const uint32_t dba = ACCESS_DOC_BASE::CreateDoc(id);
    if (!dba || GetTech() || !m_docIds)
        return dba;
    const ClDocId made = GetDocId(dba);
    ClDocId* begin = m_docIds->GetData();
    ClDocId* end = begin + m_docIds->GetSize();
    if (!std::binary_search(begin, end, made)) {
        m_docIds->Add(made);
        begin = m_docIds->GetData();
        std::sort(begin, begin + m_docIds->GetSize());
        DocIdArrChanged();
    }
    return dba;
}

int ACCESS_DOC_ATTRIBUTES::DeleteCurrentDoc()
{
    const ClDocId id = GetDocId();
    for (int i = 0; i < m_refBooks.GetSize(); ++i) {
        ACCESS_FOLDER* book = m_refBooks.GetAt(i)->pGetAccFldr();
        if (book && book->IsAvailable(DB_PROPERTY_WRITE))
            book->DeleteDoc(id);
    }
    if (!ACCESS_DOC_BASE::DeleteCurrentDoc())
        return false;
    if (m_docIds && !GetTech()) {
        ClDocId* begin = m_docIds->GetData();
        ClDocId* end = begin + m_docIds->GetSize();
        ClDocId* found = std::lower_bound(begin, end, id);
        if (found != end && *found == id) {
            m_docIds->RemoveAt(found - begin);
            DocIdArrChanged();
        }
    }
    return true;
}

void ACCESS_DOC_ATTRIBUTES::DocIdArrChanged()
{
    m_docIdsRun = ClRunKnown::kUnknown;
    if (!m_docIdsAhead)
        m_docIdsFileGone = false;
    m_docIdsAhead = true;
    if (!m_docIdsFileGone)
        m_docIdsFileGone = RemoveAllDocsFile();
}

void ACCESS_DOC_ATTRIBUTES::ForgetDocIdArrAhead()
{
    if (!m_docIdsAhead)
        return;
    if (!m_docIdsFileGone)
        RemoveAllDocsFile();
    pSetDocIdArr(nullptr);
    m_docIdsAhead = false;
}

const char* ACCESS_DOC_ATTRIBUTES::GetAllParentNamesByDocId(ClDocId id, ACCESS_FOLDER* folder)
{
    return folder ? folder->GetAllParentNamesByDocId(id) : nullptr;
}
