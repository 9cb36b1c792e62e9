// The binders' folder record and database: folder dates, and folders
// made whole or not at all.
#include "engine/folders/portfoliodb.h"

#include "classlib/services/errchain.h"
#include "engine/store/fldrerror.h"
#include "platform/win/osenv.h"

namespace {

constexpr uint16_t kFldrPortfolioInit = 7421;
constexpr uint16_t kFldrGetDate = 7422;
constexpr uint16_t kFldrPortfolioCreate = 7423;
constexpr uint32_t kNoDate = 0xFFFFFFFFu;

}  // namespace

uint32_t FldrCurrentDate()
{
    // The division drops the part of a second: 1700000000999999999 ns gives 1700000000. The result
    // fits 32 bits up to 4294967295, reached in 2106; past that the cast wraps to 0.
    return static_cast<uint32_t>(ClOsEnv::Current().NowNanos() / 1000000000);
}

int PORTFOLIO_RECORD::InitObject(DB_DATA_BASE* database, const char* name)
{
    if (FOLDER_RECORD::InitObject(database, name) != 0)
        return -1;
    if (AddFields({&m_date}) != 0) {
        FldrSetErrorCode(kFldrPortfolioInit, nullptr);
        return -1;
    }
    return 0;
}

uint32_t PORTFOLIO_RECORD::GetDate(uint32_t address)
{
    // GetField runs only once SetDba has returned 0, so a null value stands for a failed move as
    // well as for a field that gave nothing.
    const void* value = SetDba(address) == 0 ? m_date.GetField() : nullptr;
    if (!value || IsError()) {
        FldrSetErrorCode(kFldrGetDate, nullptr);
        return kNoDate;
    }
    return m_date.GetValue();
}

bool PORTFOLIO_RECORD::SetDate(uint32_t address, uint32_t date)
{
    // The record is read before the date goes in, so that writing it keeps
    // its other fields.
    if (SetDba(address) != 0 || ReadRecord(0) != 0 || IsError()) {
        FldrSetErrorCode(kFldrGetDate, nullptr);
        return false;
    }
    m_date.SetValue(date);
    return WriteRecord(0) == 0 && !IsError();
}

FOLDER_RECORD* PORTFOLIO_DATA_BASE::NewFolderRecord()
{
    // GetPortfolioRecord casts to PORTFOLIO_RECORD without a check, so an override must also
    // return that type or one derived from it.
    return new PORTFOLIO_RECORD(GetFolderSystemRecord());
}

bool PORTFOLIO_DATA_BASE::WriteFolderDate(uint32_t address, uint32_t date)
{
    return GetPortfolioRecord() && GetPortfolioRecord()->SetDate(address, date);
}

uint32_t PORTFOLIO_DATA_BASE::ReadFolderDate(uint32_t address)
{
    if (!GetPortfolioRecord()) {
        FldrSetErrorCode(kFldrGetDate, nullptr);
        return kNoDate;
    }
    return GetPortfolioRecord()->GetDate(address);
}

uint32_t PORTFOLIO_DATA_BASE::CreateFolderRecord(const char* name, const REF_BOOK_ID& id)
{
    // The qualified name runs the base version; an unqualified call would enter this override
    // again without end.
    const uint32_t address = FOLDER_DATA_BASE::CreateFolderRecord(name, id);
    if (address && !IsError() && WriteFolderDate(address, FldrCurrentDate()))
        return address;
    // A nonzero address here means the base made the record, but an error is pending or the date
    // was not written. With 0 there is nothing to remove.
    if (address)
        DropFolder(address);
    FldrSetErrorCode(kFldrPortfolioCreate, nullptr);
    return 0;
}
