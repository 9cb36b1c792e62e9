// DB_LINK_BL: open, close, browse and re-position a link.
#include "recdb/dblinkclass.h"

#include "classlib/services/errchain.h"
#include "recdb/dbl.h"

namespace {

// The flags of a kind-2 link: the set number is a key number and the
// source is on the key's member side.
constexpr uint16_t kIndexedToOwner = kDblKeyNumber | kDblOwnerSide;

}  // namespace

int DB_LINK_BL::Open()
{
    DB_DATA_BASE* database = GetDb();
    if (!database)
        return Report(kDbcnBind);
    if (IsOpen())
        Close();
    if (GetTypeObject() == DB_OBJECT_LINK)
        Flags() = kIndexedToOwner;
    database->DblOpen(GetCLBL());
    return _GetError();
}

int DB_LINK_BL::Close()
{
    if (DB_DATA_BASE* database = GetDb())
        database->DblClose(GetCLBL());
    return _GetError();
}

int DB_LINK_BL::Melt()
{
    DB_DATA_BASE* database = GetDb();
    if (!database)
        return Report(kDbcnBind);
    database->DblFindDba(GetCLBL());
    return _GetError();
}

int DB_LINK_BL::GetRec(int16_t mode)
{
    DB_DATA_BASE* database = GetDb();
    const int found = database ? database->DblFind(GetCLBL(), mode) : 0;
    if (!database || IsError())
        return -1;
    return found ? 0 : 1;
}

int DB_LINK_BL::GetRec(uint32_t address)
{
    DbaTarget() = address;
    return GetRec(static_cast<int16_t>(kDblFindTarget));
}
