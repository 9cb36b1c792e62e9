/*
 * Builds a database through the engine's record, link and index calls, and lets tests read and
 * alter its stored bytes afterwards. Records are laid out as byte buffers, written by address and
 * then tied to their owners, with the addresses kept in Filled for the caller. Fill and ChangeBase
 * open and close the database themselves, while Patch, Read, LengthPart and LinkOffset work on the
 * current one and so need it open. Engine failures are read from the shared _db_error.
 */
#include "tools/tests/checkerkit.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/win/lebytes.h"
#include "recdb/dbapage.h"
#include "recdb/dbi.h"
#include "recdb/dbl.h"
#include "recdb/dblnumset.h"
#include "recdb/dbopen.h"
#include "recdb/dbr.h"
#include "recdb/recordroot.h"

namespace checkertest {

namespace {

using Bytes = std::vector<uint8_t>;

// Appends v as four bytes, lowest first: 100 becomes 64 00 00 00.
void Put32(Bytes* out, uint32_t v)
{
    out->resize(out->size() + 4);
    LeStore32(out->data() + out->size() - 4, v);
}

// Appends a 16-bit length, the bytes and, for a string, a closing zero that the length leaves out:
// "p7" becomes 02 00 70 37 00. The length is cut to 16 bits, so bytes must stay shorter than
// 65536.
void PutVar(Bytes* out, const std::string& bytes, bool string)
{
    out->resize(out->size() + 2);
    LeStore16(out->data() + out->size() - 2, static_cast<uint16_t>(bytes.size()));
    out->insert(out->end(), bytes.begin(), bytes.end());
    if (string)
        out->push_back(0);
}

bool Write(uint16_t type, dba address, const Bytes& callerForm)
{
    DbrWriteRecord(type, address, 0, callerForm.data());
    return _db_error == 0;
}

bool Link(dba source, uint16_t sourceType, uint16_t set, dba target, uint16_t targetType)
{
    CLBL block;
    block.m_sourceDba = source;
    block.m_sourceType = sourceType;
    block.m_setNumber = set;
    DblOpen(&block);
    block.m_targetDba = target;
    block.m_targetType = targetType;
    // A failed open skips the insert, but the block is closed either way.
    const bool linked = _db_error == 0 && DblInsert(&block) == 1;
    DblClose(&block);
    return linked;
}

// Here the list is the source and the person the target, the other way round from Link in
// FillPeople. Each person goes in last, so the list keeps the order of the calls.
bool Append(dba list, dba person)
{
    CLBC block;
    block.m_sourceDba = list;
    block.m_sourceType = kList;
    block.m_setNumber = kLists;
    DblOpenSet(&block);
    block.m_targetDba = person;
    block.m_targetType = kPerson;
    const bool inserted = _db_error == 0 && DblInsertSet(&block, kDblLast) == 1;
    DblCloseSet(&block);
    return inserted;
}

bool Index(uint16_t key, dba owner, dba record, uint16_t type)
{
    DBI_ICB block;
    block.m_keyNumber = key;
    block.m_owner = owner;
    block.m_ownerType = kGroup;
    // Error 408 from the open does not stop the insert; any other failure returns without a close.
    if (DbiOpenIcb(&block) != 0 && _db_error != 408)
        return false;
    block.m_current = record;
    block.m_memberType = type;
    const bool inserted = DbiInsertRec(&block) == 0;
    DbiCloseIcb(&block);
    return inserted;
}

std::string Failed(const std::string& step)
{
    // Composed before the close, so that the number is the failed step's, whatever closing does to
    // _db_error.
    const std::string message = step + " failed with engine error " + std::to_string(_db_error);
    DbCloseDatabase();
    return message;
}

bool FillPeople(uint32_t people, Filled* filled)
{
    for (uint32_t i = 0; i < people; ++i) {
        const dba person = DbrCreateRecord(kPerson);
        Bytes form;
        Put32(&form, i % 1000);
        PutVar(&form, "p" + std::to_string(i), true);
        // The length runs from 0 to 49 and the letter from a to z: person 0 gets no bytes, person
        // 51 a single "z".
        PutVar(&form, std::string(i % 50, static_cast<char>('a' + i % 26)), false);
        // The order matters: a person needs an address and written contents before it is linked,
        // listed and indexed. The first failure ends the filling.
        if (person == 0 || !Write(kPerson, person, form) || !Link(person, kPerson, kGroups, filled->m_group, kGroup) ||
            !Append(filled->m_list, person) || !Index(kById, filled->m_group, person, kPerson))
            return false;
        // Remainder 0 gets tag A, 1 gets tag B and 2 gets none: people 0 and 3 are A, 1 and 4 are
        // B.
        if (i % 3 == 0 && !Link(person, kPerson, kTags, filled->m_tagA, kTagA))
            return false;
        if (i % 3 == 1 && !Link(person, kPerson, kTags, filled->m_tagB, kTagB))
            return false;
        filled->m_people.push_back(person);
    }
    return true;
}

// The group's long field: chunks of at most 16 bytes numbered 1, 2, 3, ...
bool FillBody(Filled* filled)
{
    uint32_t order = 0;
    for (uint32_t at = 0; at < kBodyLength; at += 16) {
        const dba chunk = DbrCreateRecord(kChunk);
        Bytes form;
        // The letter uses order before it is raised, the number after: chunk 1 is sixteen "A", and
        // chunk 7, the last, holds the remaining four bytes as "G".
        PutVar(&form, std::string(std::min<uint32_t>(16, kBodyLength - at), static_cast<char>('A' + order)), false);
        Put32(&form, ++order);
        if (chunk == 0 || !Write(kChunk, chunk, form) || !Index(kBodySet, filled->m_group, chunk, kChunk))
            return false;
        filled->m_chunks.push_back(chunk);
    }
    Bytes group;
    PutVar(&group, "g", true);
    // Must equal the summed length of the chunks: six of 16 bytes and one of 4 make 100.
    Put32(&group, kBodyLength);
    return Write(kGroup, filled->m_group, group);
}

}  // namespace

// Pass a fresh Filled: addresses are appended to its vectors, and a failure leaves it partly
// filled.
std::string Fill(const std::string& dbsPath, uint32_t people, uint32_t deletions, uint32_t seed, Filled* filled)
{
    if (DbOpenDatabase(dbsPath.c_str(), kDbOpenWrite, 0) == nullptr)
        return "open failed with engine error " + std::to_string(_db_error);
    // The owners come first, because people and chunks are tied to their addresses. The group's
    // own contents are written later, by FillBody.
    filled->m_group = DbrCreateRecord(kGroup);
    filled->m_tagA = DbrCreateRecord(kTagA);
    filled->m_tagB = DbrCreateRecord(kTagB);
    filled->m_list = DbrCreateRecord(kList);
    if (filled->m_group == 0 || filled->m_tagA == 0 || filled->m_tagB == 0 || filled->m_list == 0)
        return Failed("creating the owners");
    if (!FillPeople(people, filled))
        return Failed("adding people");
    if (!FillBody(filled))
        return Failed("writing the long field");
    std::printf("deleting %u people with seed %u\n", deletions, seed);
    // The generator's sequence is fixed by the standard, so the printed seed and the same counts
    // pick the same people again.
    std::mt19937 random(seed);
    for (uint32_t n = 0; n < deletions && !filled->m_people.empty(); ++n) {
        const size_t at = random() % filled->m_people.size();
        DbrDeleteRecord(kPerson, filled->m_people[at], kDbrDisconnect);
        // The no-relation warning counts as a successful delete.
        if (_db_error != 0 && _db_error != kDbWarnNoRelation)
            return Failed("deleting a person");
        // Taking the address out keeps it from being picked twice and leaves the survivors in
        // creation order.
        filled->m_people.erase(filled->m_people.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if (!DbFlushDatabase())
        return Failed("flushing");
    return DbCloseDatabase() ? "" : "closing failed with engine error " + std::to_string(_db_error);
}

std::string ChangeBase(const std::string& dbsPath, const std::function<bool()>& change)
{
    if (DbOpenDatabase(dbsPath.c_str(), kDbOpenWrite, 0) == nullptr)
        return "open failed with engine error " + std::to_string(_db_error);
    // A false result closes the database without the flush. The message quotes _db_error as it
    // stands, which a change failing for its own reasons may not have set.
    if (!change())
        return Failed("the change");
    if (!DbFlushDatabase())
        return Failed("flushing");
    return DbCloseDatabase() ? "" : "closing failed";
}

// Replaces bytes in place and cannot lengthen a record. In a record of 20 bytes, two bytes at
// offset 18 fit; three do not, and nothing is written.
bool Patch(uint16_t file, dba address, uint32_t offset, const std::vector<uint8_t>& bytes)
{
    uint8_t* record = nullptr;
    uint16_t length = 0;
    if (!DbpFixRecordForUpdate(file, address, &record, &length))
        return false;
    const bool fits = offset + bytes.size() <= length;
    if (fits)
        std::memcpy(record + offset, bytes.data(), bytes.size());
    DbpReleaseRecord(record);
    return fits;
}

std::vector<uint8_t> Read(uint16_t file, dba address)
{
    uint8_t* record = nullptr;
    uint16_t length = 0;
    if (!DbpFixRecord(file, address, &record, &length))
        return {};
    // Copied before the release, after which the record pointer must not be used.
    std::vector<uint8_t> copy(record, record + length);
    DbpReleaseRecord(record);
    return copy;
}

dba LengthPart(uint16_t file, dba root)
{
    const std::vector<uint8_t> bytes = Read(file, root);
    // A failed read gives no bytes and so ends as 0 too, like a record of another size.
    return bytes.size() == kDbrRootSize ? DbrRootLengthPart(bytes.data()) : 0;
}

uint32_t LinkOffset(uint16_t type, uint16_t field)
{
    const DB_DICTIONARY& d = _db_current->m_dictionary;
    return d.TypeField(d.Record(type), field).OffsetOrAnchor();
}

int RunToolProgram(const std::string& name, const std::vector<std::string>& args)
{
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
    if (!std::filesystem::exists(program))
        return -1;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    // execv needs the closing null. The pointers refer to program and args, which outlive the
    // call.
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(program.c_str(), argv.data());
        // _exit keeps the child from running the parent's exit handlers or flushing its copied
        // output buffers. A failed execv thus shows up as status 127.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace checkertest
