// The query history's folder record: the saved parameters.
#include "engine/folders/querydb.h"

#include "classlib/services/errchain.h"
#include "engine/store/fldrerror.h"

namespace {

constexpr uint16_t kFldrQueryInit = 7441;
constexpr uint16_t kFldrQueryRead = 7442;

}  // namespace

int QUERY_RECORD::InitObject(DB_DATA_BASE* database, const char* name)
{
    // The base adds the date field before "Param" goes in; when it fails, 7441 is not recorded.
    if (PORTFOLIO_RECORD::InitObject(database, name) != 0)
        return -1;
    if (AddFields({&m_param}) != 0) {
        FldrSetErrorCode(kFldrQueryInit, nullptr);
        return -1;
    }
    return 0;
}

bool QUERY_RECORD::Position(uint32_t address)
{
    // SetParam and GetParam take no address and work on the record chosen here, so call this first
    // and go on only when it returns true.
    return SetDba(address) == 0 && !IsError();
}

bool QUERY_RECORD::SetParam(const void* data, uint32_t length)
{
    // The record is read first, so that writing it keeps its other fields.
    if (ReadRecord(0) != 0 || IsError())
        return false;
    m_param.AssignField(data, length);
    return WriteRecord(0) == 0 && !IsError();
}

const void* QUERY_RECORD::GetParam(uint32_t* length)
{
    const void* value = m_param.GetField();
    if (!value || IsError()) {
        FldrSetErrorCode(kFldrQueryRead, nullptr);
        *length = 0;
        return nullptr;
    }
    *length = m_param.GetLength();
    return value;
}

FOLDER_RECORD* QUERY_DATA_BASE::NewFolderRecord()
{
    // The inherited date methods work on this record too, since QUERY_RECORD derives from
    // PORTFOLIO_RECORD. GetQueryRecord's unchecked cast relies on this exact type or one derived
    // from it.
    return new QUERY_RECORD(GetFolderSystemRecord());
}
