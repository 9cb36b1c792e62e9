// DOC_BASE: building its objects, opening, melting, freezing, flushing,
// undoing and destroying.
#include "engine/store/docbase.h"

#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/store/docerror.h"

DOC_BASE::DOC_BASE(const char* path, DB_OPEN_FLAG flag, int32_t param) : DB_DATA_BASE(path, flag, param)
{
    if (IsError())
        CDocSetErrorCode(kDocConstruct);
}

DOC_BASE::~DOC_BASE()
{
    DeleteObjects();
}

void DOC_BASE::DeleteObjects()
{
    // Each object releases its references on this database as it goes.
    delete m_system;
    m_system = nullptr;
    delete m_doc;
    m_doc = nullptr;
    delete m_index;
    m_index = nullptr;
}

namespace {

struct SavedError {
    uint16_t m_code;
    uint16_t m_module;
    ERROR_LEVEL m_level;
    std::string m_text;
    bool m_hasText;
};

// The chain from its oldest record to its newest, down to (not including) stop.
std::vector<SavedError> SaveChain(const ERRORS* stop)
{
    std::vector<SavedError> saved;
    for (ERRORS* e = ERRORS::GetLastErrors(); e && e != stop; e = e->get_prev_error())
        saved.insert(saved.begin(), {e->m_code, e->m_module, e->m_level, e->get_mess() ? e->get_mess() : "",
                                     e->get_mess() != nullptr});
    return saved;
}

void RecordAll(const std::vector<SavedError>& errors)
{
    for (const SavedError& e : errors)
        SetError(e.m_code, e.m_module, e.m_level, e.m_hasText ? e.m_text.c_str() : nullptr);
}

bool OnChain(const ERRORS* record)
{
    for (ERRORS* e = ERRORS::GetLastErrors(); e; e = e->get_prev_error())
        if (e == record)
            return true;
    return false;
}

}  // namespace

void DOC_BASE::Destroy()
{
    // Closing a database while the chain holds errors undoes its changes,
    // and the undo starts by emptying the chain: the errors that led here
    // are put back beneath whatever the close reports.
    const ERRORS* head = ERRORS::GetLastErrors();
    const std::vector<SavedError> before = SaveChain(nullptr);
    DeleteObjects();
    Release();
    if (head && !OnChain(head)) {
        const std::vector<SavedError> closing = SaveChain(nullptr);
        CleareError();
        RecordAll(before);
        RecordAll(closing);
    }
}

DOC_SYSTEM_RECORD* DOC_BASE::NewSystemRecord()
{
    return new DOC_SYSTEM_RECORD();
}

DOC_RECORD* DOC_BASE::NewDocRecord()
{
    return new DOC_RECORD(m_system);
}

DOC_INDEX* DOC_BASE::NewDocIndex()
{
    return new DOC_INDEX();
}

int DOC_BASE::EnsureIndexOpen()
{
    if (!m_index)
        return -1;
    return m_index->IsOpen() ? 0 : m_index->OpenIndex(GetSystemDba());
}

int DOC_BASE::OpenBase(uint16_t project)
{
    DeleteObjects();
    bool ok = false;
    m_system = NewSystemRecord();
    if (!m_system) {
        CDocSetErrorCode(kDocSystemCreate);
    } else if (m_system->InitObject(this, nullptr) == 0) {
        if (project != 0 && DOC_SYSTEM_RECORD::ReadU16(m_system->m_projectId) != project) {
            CDocSetErrorCode(kDocProject);
        } else if (!(m_index = NewDocIndex())) {
            CDocSetErrorCode(kDocIndexCreate);
        } else if (m_index->Init(this) == 0) {
            if (!(m_doc = NewDocRecord()))
                CDocSetErrorCode(kDocFieldCreate);
            else if (m_doc->InitObject(this, nullptr) == 0 && m_index->AttachTargetRecord(m_doc) == 0 &&
                     EnsureIndexOpen() == 0 && m_index->GetRec(3, DB_STEP_RECORD) >= 0)
                ok = true;
        }
    }
    if (!ok) {
        CDocSetErrorCode(kDocOpen);
        return -1;
    }
    return 0;
}

int DOC_BASE::MeltBase(DB_OPEN_FLAG flag)
{
    if (Melt(flag, 0) == 0 && m_system && m_system->Melt(0) == 0 && m_index && m_index->Melt() == 0 && m_doc &&
        m_doc->Melt(m_doc->GetDba()) == 0 && !IsError())
        return 0;
    CDocSetErrorCode(kDocMelt);
    return -1;
}

int DOC_BASE::Freez()
{
    int failed = 0;
    if (m_index && m_index->Freez() != 0)
        failed = 1;
    if (m_doc && m_doc->Freez() != 0)
        failed = 1;
    if (m_system && m_system->Freez() != 0)
        failed = 1;
    if (DB_DATA_BASE::Freez() != 0 || failed) {
        CDocSetErrorCode(kDocFreez);
        return -1;
    }
    return 0;
}

int DOC_BASE::DbFlush()
{
    int failed = 0;
    if (m_doc && m_doc->Freez() != 0)
        failed = 1;
    if (m_system && m_system->Freez() != 0)
        failed = 1;
    if (DB_DATA_BASE::DbFlush() != 1 || failed)
        return -1;
    return 1;
}

int DOC_BASE::DbUndo()
{
    // The records' unwritten values are written into the pages the undo
    // drops, rather than forgotten: when the container cannot undo (plain
    // files, a cabinet), the database keeps every change, and the SYSTEM
    // record's counts must stay with the records they count.
    if (m_doc)
        m_doc->Freez();
    if (m_system)
        m_system->Freez();
    if (m_index)
        m_index->Freez();
    const int undone = DB_DATA_BASE::DbUndo();
    // The undo starts from an empty chain, so a failure left only its own
    // report; it is put back after the objects are melted again.
    if (!undone)
        CleareError();
    if (m_doc)
        m_doc->ResetRecord();
    if (m_system)
        m_system->ResetRecord();
    const int melted = m_index ? m_index->Melt() : 0;
    // The SYSTEM record always stands on the system record address.
    if (m_system)
        m_system->Melt(0);
    if (!undone)
        DbSetError(kDbcUndoFailed, nullptr);
    return undone == 1 && melted == 0;
}

int DOC_BASE::WriteCurrentDoc()
{
    return m_doc && m_doc->WriteRecord(0) == 0;
}

int DOC_BASE::DelCurrentDoc()
{
    if (!m_doc || !m_index)
        return -1;
    m_index->CloseIndex();
    return m_doc->DeleteRecord(1) == 0 ? 0 : -1;
}
