// DB_LINK_BL: browses the partners of one record over a named link through
// the engine's link operations. A link made with a non-zero flag is of
// kind 2: it goes from an indexed record to the owners of the index it is
// in, so its open always uses the flags "key number, owner side" (0x104);
// one made with flag 0 is of kind 3 and opens with the flags set through
// SetFlags. Results follow the error chain: 0 success, -1 a failure on it.
#pragma once

#include <cstdint>

#include "recdb/dbconnection.h"

class DB_LINK_BL : public CON_CNTR_BL {
public:
    DB_LINK_BL(DB_DATA_BASE* database, const char* linkName, int flag)
        : CON_CNTR_BL(database, KindOf(flag), linkName) {}
    DB_LINK_BL(const char* linkName, int flag) : CON_CNTR_BL(KindOf(flag), linkName) {}
    explicit DB_LINK_BL(int flag = 0) : CON_CNTR_BL(KindOf(flag), nullptr) {}

    // Closes the browse: the newest code of the error chain (0 = success).
    int Close() override;
    int Freez() override { return Close(); }
    // Opens the browse again positioned on the partner in the target dba.
    int Melt() override;
    // Moves by mode (recdb/dbl.h): 0 on a partner (its dba the current
    // one), 1 none, -1 when the error chain holds an error afterwards.
    int GetRec(int16_t mode) override;
    int GetRec(int mode) { return GetRec(static_cast<int16_t>(mode)); }
    // Positions on the given partner (mode 8).
    int GetRec(uint32_t address);
    void SetFlags(uint16_t flags) { Flags() = flags; }

protected:
    // An open browse is closed first; then the source's link is loaded.
    int Open() override;

private:
    static DB_TYPE_OBJECT KindOf(int flag) { return flag != 0 ? DB_OBJECT_LINK : DB_OBJECT_LINK_BACK; }
};
