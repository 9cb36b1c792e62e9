// CON_CNTR_BL: a named connection of a record database (an index or a
// link) with the engine control block that drives it. Kind 1 (an index)
// keeps a DBI_ICB, kinds 2-4 (links and sets) a CLBC, whose leading part
// is the CLBL of a link; the accessors reach the block's words by kind:
//
//   word            kind 1 (DBI_ICB)   kinds 2-4 (CLBL)
//   connection      key number         set number
//   source dba      owner              source record
//   source type     owner type         source type
//   target dba      current record     current partner
//   target type     member type        partner type
//   flags           DbiFlags           DblFlags
//
// Any other kind makes an accessor report 2904 (the flags: 2605) and hand
// out this object's own scratch value, set to 0 on every such call.
//
// The object holds a reference on its database (DB_BASE_OBJECT) and is
// never copied.
#pragma once

#include <cstdint>

#include "recdb/dbi.h"
#include "recdb/dblblock.h"
#include "recdb/dbrecordclassbase.h"

enum DB_CONNECTION_ERROR : uint16_t {
    kDbcnBind = 2901,
    kDbcnSourceType = 2902,
    kDbcnTargetType = 2903,
    kDbcnBadKind = 2904,
};

class CON_CNTR_BL : public DB_BASE_OBJECT {
public:
    // Binds the name; the control block starts cleared.
    CON_CNTR_BL(DB_DATA_BASE* database, DB_TYPE_OBJECT kind, const char* name);
    CON_CNTR_BL(DB_TYPE_OBJECT kind, const char* name) : DB_BASE_OBJECT(kind, name) {}

    // Already bound: 0. Binds the name (failure: 2901, -1) and takes its number as the connection.
    int InitObject(DB_DATA_BASE* database, const char* name) override;
    virtual int Close() = 0;
    virtual int Freez() = 0;
    virtual int Melt() = 0;
    virtual int GetRec(int16_t mode) = 0;

    // By record type name: 0, or -1 after reporting 2902 / 2903.
    int SetTypeSource(const char* typeName);
    int SetTypeTarget(const char* typeName);
    void SetTypeSource(uint16_t type) { TypeSource() = type; }
    void SetTypeTarget(uint16_t type) { TypeTarget() = type; }
    void SetTypeConnection(uint16_t number) { TypeConnection() = number; }
    void SetDbaSource(uint32_t address) { DbaSource() = address; }
    void SetDbaTarget(uint32_t address) { DbaTarget() = address; }
    uint32_t GetCurrentDba() { return DbaTarget(); }
    uint32_t GetDbaSource() { return DbaSource(); }
    bool IsConnectionBound() const { return m_connectionBound != 0; }
    // A non-zero dba becomes the source; then Open.
    int OpenConnection(uint32_t address);

protected:
    virtual int Open() = 0;

    CLBL* GetCLBL() { return &m_links; }
    CLBC* GetCLBC() { return &m_links; }
    DBI_ICB* GetICB() { return &m_index; }

    uint16_t& TypeConnection();
    uint32_t& DbaSource();
    uint16_t& TypeSource();
    uint32_t& DbaTarget();
    uint16_t& TypeTarget();
    bool IsOpen();
    bool IsFreez();
    uint16_t& Flags();

private:
    bool IsIndexKind() const { return GetTypeObject() == DB_OBJECT_INDEX; }
    bool IsLinkKind() const;
    // Reports code and hands out the zeroed scratch word.
    uint16_t& Scratch16(uint16_t code);
    uint32_t& Scratch32();
    int SetType(const char* typeName, uint16_t code, uint16_t& word);

    int32_t m_connectionBound = 0;
    DBI_ICB m_index;
    CLBC m_links;
    uint16_t m_scratch16 = 0;
    uint32_t m_scratch32 = 0;
};
