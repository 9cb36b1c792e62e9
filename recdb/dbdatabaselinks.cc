// DB_DATA_BASE's link and numbered-set members: access checked, the
// database made current, the engine operation called and a non-zero engine
// code put on the error chain (10, a partner left without relations, too:
// the callers take it off when they expect it).
#include "recdb/dbdatabase.h"

#include "recdb/dbl.h"
#include "recdb/dblblock.h"
#include "recdb/dblnumset.h"

// Opens, searches and changes link blocks (CLBL) and numbered sets (CLBC) through the engine.
// Opening, closing and finding need read access, while inserting and deleting need write access.
// Each engine call follows SetCurrent directly and its _db_error goes to DbSetError unfiltered, so
// no code is treated here as a normal result. The engine's answer is kept and returned even when a
// code was reported, which means callers have to look at both.
void DB_DATA_BASE::DblOpen(CLBL* block)
{
    if (!LetRead())
        return;
    SetCurrent();
    ::DblOpen(block);
    DbSetError(_db_error, nullptr);
}

void DB_DATA_BASE::DblClose(CLBL* block)
{
    if (!LetRead())
        return;
    SetCurrent();
    ::DblClose(block);
    DbSetError(_db_error, nullptr);
}

// Returns 0 when reading is refused, so a zero does not by itself prove that the engine searched.
// The signed mode is passed on as its 16-bit pattern, -1 as 65535.
int DB_DATA_BASE::DblFind(CLBL* block, int16_t mode)
{
    if (!LetRead())
        return 0;
    SetCurrent();
    const int found = ::DblFind(block, static_cast<uint16_t>(mode));
    DbSetError(_db_error, nullptr);
    return found;
}

int DB_DATA_BASE::DblFindDba(CLBL* block)
{
    if (!LetRead())
        return 0;
    SetCurrent();
    const int found = ::DblFindDba(block);
    DbSetError(_db_error, nullptr);
    return found;
}

int DB_DATA_BASE::DblInsert(CLBL* block)
{
    if (!LetWrite())
        return 0;
    SetCurrent();
    const int done = ::DblInsert(block);
    DbSetError(_db_error, nullptr);
    return done;
}

// Deleting can put code 10 on the chain while the engine's own answer is still returned, so a
// caller that expects 10 has to take it off before it tests for errors.
int DB_DATA_BASE::DblDelete(CLBL* block, int16_t mode)
{
    if (!LetWrite())
        return 0;
    SetCurrent();
    const int done = ::DblDelete(block, static_cast<uint16_t>(mode));
    DbSetError(_db_error, nullptr);
    return done;
}

int DB_DATA_BASE::DblDeleteAll(CLBL* block)
{
    if (!LetWrite())
        return 0;
    SetCurrent();
    const int done = ::DblDeleteAll(block);
    DbSetError(_db_error, nullptr);
    return done;
}

// A CLBC converts to its CLBL base, so closing a set uses the link close with its access check and
// reporting; there is no separate engine call for it.
void DB_DATA_BASE::DblCloseSet(CLBC* block) { DblClose(block); }

void DB_DATA_BASE::DblOpenSet(CLBC* block)
{
    if (!LetRead())
        return;
    SetCurrent();
    ::DblOpenSet(block);
    DbSetError(_db_error, nullptr);
}

int DB_DATA_BASE::DblFindSet(CLBC* block, int16_t mode)
{
    if (!LetRead())
        return 0;
    SetCurrent();
    const int found = ::DblFindSet(block, static_cast<uint16_t>(mode));
    DbSetError(_db_error, nullptr);
    return found;
}

int DB_DATA_BASE::DblFindNumberSet(CLBC* block, int16_t mode)
{
    if (!LetRead())
        return 0;
    SetCurrent();
    const int found = ::DblFindNumberSet(block, static_cast<uint16_t>(mode));
    DbSetError(_db_error, nullptr);
    return found;
}

// Needs write access like DblInsert; a refusal returns 0 before the current database is changed.
int DB_DATA_BASE::DblInsertSet(CLBC* block, int16_t mode)
{
    if (!LetWrite())
        return 0;
    SetCurrent();
    const int done = ::DblInsertSet(block, static_cast<uint16_t>(mode));
    DbSetError(_db_error, nullptr);
    return done;
}

int DB_DATA_BASE::DblDeleteSet(CLBC* block, int16_t mode)
{
    if (!LetWrite())
        return 0;
    SetCurrent();
    const int done = ::DblDeleteSet(block, static_cast<uint16_t>(mode));
    DbSetError(_db_error, nullptr);
    return done;
}

// Takes no mode, unlike DblDeleteSet, and reports code 10 in the same way as the other deletes.
int DB_DATA_BASE::DblDeleteAllSet(CLBC* block)
{
    if (!LetWrite())
        return 0;
    SetCurrent();
    const int done = ::DblDeleteAllSet(block);
    DbSetError(_db_error, nullptr);
    return done;
}
