/*
 * Ties the path index to the life of the document store: it is built once the base has opened,
 * lent to the attribute record for path changes, and closed before a document is deleted or
 * changes are undone.
 */
#include "engine/attrib/docattribbase.h"

#include "engine/store/attrerror.h"

namespace {

constexpr uint16_t kAttrInitBase = 8300;
constexpr uint16_t kAttrPathInit = 8401;

}  // namespace

DOC_ATTRIB_BASE::~DOC_ATTRIB_BASE()
{
    DeleteObjects();
}

void DOC_ATTRIB_BASE::DeleteObjects()
{
    delete m_path;
    // The destructor calls this again after an earlier call, and the null keeps the index from
    // being deleted twice.
    m_path = nullptr;
    DOC_BASE::DeleteObjects();
}

DOC_RECORD* DOC_ATTRIB_BASE::NewDocRecord()
{
    return new DOC_ATTRIB_RECORD(GetSystemRecord());
}

int DOC_ATTRIB_BASE::OpenBase(uint16_t project)
{
    delete m_path;
    m_path = nullptr;
    if (DOC_BASE::OpenBase(project) != 0)
        return -1;
    m_path = new SYS_FIELD_PATH;
    if (m_path->Init(this) != 0) {
        AttrSetErrorCode(kAttrPathInit, nullptr);
        AttrSetErrorCode(kAttrInitBase, nullptr);
        return -1;
    }
    GetAttribRecord()->SetPathIndex(m_path);
    return 0;
}

int DOC_ATTRIB_BASE::DelCurrentDoc()
{
    if (m_path)
        m_path->CloseIndex();
    return DOC_BASE::DelCurrentDoc();
}

int DOC_ATTRIB_BASE::DbUndo()
{
    if (DOC_ATTRIB_RECORD* record = GetAttribRecord())
        record->ForgetAttr();
    if (m_path)
        m_path->CloseIndex();
    return DOC_BASE::DbUndo();
}
