// ClOrvVisitLog: the maps, counting a visit, starting and writing. The
// file's text is read and made in orvvisitlogtext.cc.
#include "shell/app/orvvisitlog.h"

#include "base/comhelp.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "shell/app/guilogfile.h"
#include "shell/app/guitemplates.h"

namespace {

// XML 1.0 carries no control character but tab, line feed and carriage
// return, not even as a reference: a log holding one would never read again.
bool XmlCarries(LPCSTR text)
{
    // Read as unsigned: Cyrillic letters in Windows-1251 lie above 0x7F and, as negative signed
    // chars, would pass for control characters.
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c) {
        if (*c < 0x20 && *c != '\t' && *c != '\n' && *c != '\r')
            return false;
    }
    return true;
}

// The key of a base id: the form the program writes GUIDs in.
CString BaseIdKey(LPCSTR dbid)
{
    CString key = dbid;
    key.MakeUpper();
    return key;
}

}  // namespace

ClOrvVisitLog::~ClOrvVisitLog()
{
    RemoveAll();
}

void ClOrvVisitLog::RemoveAll()
{
    CString title;
    ClBaseMap* bases = nullptr;
    // The maps hold plain pointers and free nothing themselves, so the records go first, then the
    // map that held them, and last the titles, whose pointers are dead by then.
    for (POSITION at = m_titles.GetStartPosition(); at != nullptr;) {
        m_titles.GetNextAssoc(at, title, bases);
        CString dbid;
        ClBaseRecord* record = nullptr;
        for (POSITION inner = bases->GetStartPosition(); inner != nullptr;) {
            bases->GetNextAssoc(inner, dbid, record);
            delete record;
        }
        delete bases;
    }
    m_titles.RemoveAll();
}

ClOrvVisitLog::ClBaseRecord* ClOrvVisitLog::Record(LPCSTR title, LPCSTR dbid)
{
    // A reference to the map's own slot: a missing key gets a null pointer there, and the
    // assignment below stores the new map in place. The record is made the same way.
    ClBaseMap*& bases = m_titles[title];
    if (bases == nullptr)
        bases = new ClBaseMap;
    ClBaseRecord*& record = (*bases)[BaseIdKey(dbid)];
    if (record == nullptr)
        record = new ClBaseRecord;
    return record;
}

const ClOrvVisitLog::ClBaseRecord* ClOrvVisitLog::Find(LPCSTR title, LPCSTR dbid) const
{
    ClBaseMap* bases = nullptr;
    ClBaseRecord* record = nullptr;
    // Lookup adds nothing, unlike the subscript in Record, so asking about an unknown document
    // leaves no empty title or base to be written to the file.
    if (!m_titles.Lookup(title, bases) || !bases->Lookup(BaseIdKey(dbid), record))
        return nullptr;
    return record;
}

const ClNfDataBase* ClOrvVisitLog::KnownBase(ClNfStorageMaster* master, LPCSTR dbid)
{
    GUID guid = GUID_NULL;
    if (master == nullptr || dbid == nullptr || *dbid == '\0' || FAILED(SrvChartoCLSID(dbid, &guid)))
        return nullptr;
    return master->GetDbFromGuid(guid);
}

// The test subtracts so that it cannot overflow itself: for a count of 0xFFFFFFFE and 5 more, the
// limit is 0xFFFFFFFA, the count is above it, and the result is 0xFFFFFFFF.
void ClOrvVisitLog::AddCount(DWORD* count, DWORD more)
{
    *count = *count > 0xFFFFFFFFu - more ? 0xFFFFFFFFu : *count + more;
}

void ClOrvVisitLog::AddVisit(LPCSTR title, LPCSTR dbid, LPCSTR name, LPCSTR path)
{
    if (*dbid == '\0' && *path == '\0')
        return;
    if (!XmlCarries(title) || !XmlCarries(dbid) || !XmlCarries(name) || !XmlCarries(path))
        return;
    // Made only after the checks above, so a refused visit leaves no empty record behind.
    ClBaseRecord* record = Record(title, dbid);
    // A visit without a name keeps the name recorded earlier.
    if (*name != '\0')
        record->m_strName = name;
    AddCount(&record->m_docs[path], 1);
}

DWORD ClOrvVisitLog::GetCount(LPCSTR title, LPCSTR dbid, LPCSTR path) const
{
    const ClBaseRecord* record = Find(title, dbid);
    DWORD count = 0;
    if (record == nullptr || !record->m_docs.Lookup(path, count))
        return 0;
    return count;
}

// The pointer leads into the record's own string: use it before the name changes or the log is
// emptied.
LPCSTR ClOrvVisitLog::GetName(LPCSTR title, LPCSTR dbid) const
{
    const ClBaseRecord* record = Find(title, dbid);
    return record != nullptr ? record->m_strName.GetString() : nullptr;
}

void ClOrvVisitLog::RecordVisit(const ClOrvParam* param)
{
    GUID type = GUID_NULL;
    // GetObjID fills type, so it has to come before the comparison in this chain.
    if (!m_bStarted || param == nullptr || param->GetObjID(&type) == nullptr || type != TypeID_TextDoc)
        return;
    const ClNfDataBase* base =
        param->m_pDb != nullptr ? param->m_pDb : KnownBase(ClOrvParam::GetSMaster(), param->m_strNameSpace);
    // A visit whose base is unknown still counts, under an empty title; Load files it under the
    // base's title once the master knows the id.
    AddVisit(base != nullptr ? base->m_strCdTitle.GetString() : "", param->m_strNameSpace,
             base != nullptr ? base->GetName() : "", param->m_strPath);
}

void ClOrvVisitLog::Start(LPCSTR logFile, ClNfStorageMaster* master)
{
    // Load adds to the counts it finds, so the maps have to be empty before it runs.
    RemoveAll();
    m_bStarted = TRUE;
    m_bKeepOld = FALSE;
    std::string bytes;
    switch (GuiReadLogFile(logFile, &bytes)) {
    case ClGuiLogRead::kMissing:
        return;
    case ClGuiLogRead::kFailed:
        // A file that could not be read is treated like one that is no log: its content is
        // unknown, so the write must keep it.
        m_bKeepOld = TRUE;
        return;
    case ClGuiLogRead::kRead:
        m_bKeepOld = Load(bytes.data(), bytes.size(), master) ? FALSE : TRUE;
        return;
    }
}

BOOL ClOrvVisitLog::Write(LPCSTR logFile, LPCSTR styleSheet)
{
    // Counting stops even when the write fails, but m_bKeepOld then stays set, so another attempt
    // still keeps the old file. After a success it is cleared, because the file is now our own
    // log.
    m_bStarted = FALSE;
    if (!GuiReplaceLogFile(logFile, GetText(styleSheet), m_bKeepOld))
        return FALSE;
    m_bKeepOld = FALSE;
    return TRUE;
}

ClOrvVisitLog& GuiVisitLog()
{
    static ClOrvVisitLog log;
    return log;
}
