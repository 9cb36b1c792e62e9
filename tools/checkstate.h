// What the checker's passes share while they walk one open database (the
// current one, `_db_current`): the report, every live record found in the
// data pages and who reached it, the decoded stored records with their
// link values, and the dictionary's participant lists.
//
// Every record of a sound base is reached exactly once: a root by the
// page walk, its two parts through the root, a set or index node from the
// link value or tree above it. A record that is reached twice or never is
// reported, as is a reference to a record that is not there.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "recdb/dba.h"
#include "recdb/dictionary.h"
#include "recdb/settreenode.h"

// One live record (slot) of a data page.
struct ClCheckSlot {
    uint16_t m_length = 0;
    bool m_rootMark = false;
    std::string m_reachedBy;  // empty while nothing has reached it
};

// A stored record whose root and parts are sound.
struct ClCheckRecord {
    uint16_t m_type = 0;
    std::vector<uint8_t> m_lengthPart;  // link area, then the stored lengths
    uint32_t m_dataLength = 0;
};

// The partners of one link field of one record, in stored order.
struct ClCheckLink {
    uint16_t m_file = 0;  // the data file of the record that holds the field
    dba m_record = 0;
    uint16_t m_field = 0;
    std::vector<DBT_ENTRY> m_partners;
};

class ClCheckState {
public:
    explicit ClCheckState(std::vector<std::string>* problems) : m_problems(problems) {}

    // One line: "FILE: WHERE: WHAT".
    void Report(uint16_t file, const std::string& where, const std::string& what);
    void ReportAt(uint16_t file, dba address, const std::string& what) { Report(file, Where(address), what); }
    void ReportPage(uint16_t file, uint32_t page, const std::string& what)
    {
        Report(file, "data page " + std::to_string(page), what);
    }
    // A whole line about a file other than the data files.
    void ReportLine(const std::string& line) { m_problems->push_back(line); }
    static std::string Where(dba address);
    size_t ProblemCount() const { return m_problems->size(); }

    // Marks the live record at address of file as reached by `by`. False
    // (reported) when it is not a live record or was reached before.
    bool Claim(uint16_t file, dba address, const std::string& by);
    // The live record at address, or null.
    const ClCheckSlot* Slot(uint16_t file, dba address) const;
    // The stored record whose root is address, or null.
    const ClCheckRecord* Record(uint16_t file, dba address) const;
    // The record of any data file whose root is address and whose type is
    // `type`; null when there is none.
    const ClCheckRecord* RecordOfType(dba address, uint16_t type) const;

    const DB_DICTIONARY& Dictionary() const;
    // The data file of record type `type`.
    uint16_t TypeFile(uint16_t type) const;
    // Participant list A or B of a set (or of a key, when key is set).
    std::vector<DBW_MEMBER> List(uint16_t number, bool key, bool listB) const;
    // The 4-byte value of link field `field` (a field number of the type)
    // in the record's link area; false when it lies outside it.
    bool LinkValue(const ClCheckRecord& record, uint16_t field, uint32_t* value, uint8_t* typeIndex) const;

    std::string m_path;  // the NAME.DBS being checked
    std::vector<std::string> m_fileNames;
    std::vector<std::map<dba, ClCheckSlot>> m_slots;     // per data file
    std::vector<std::map<dba, ClCheckRecord>> m_records;  // per data file
    std::vector<ClCheckLink> m_links;
    // The records of each owner's index, by (owner, key), in key order.
    std::map<std::pair<dba, uint16_t>, std::vector<dba>> m_indexRecords;
    // Names from NAME.DBV: record types, their fields, keys (empty when unreadable).
    std::vector<std::string> m_typeNames;
    std::vector<std::vector<std::string>> m_fieldNames;
    std::vector<std::string> m_keyNames;

private:
    std::vector<std::string>* m_problems;
};

// The passes, in the order they run.
void ClCheckPages(ClCheckState& state, uint16_t file);
void ClCheckRecords(ClCheckState& state, uint16_t file);
void ClCheckLinks(ClCheckState& state);
void ClCheckIndexes(ClCheckState& state);
void ClCheckLongFields(ClCheckState& state);
// The attributes store's own files and values (checkattrib.cc); path is
// the store's NAME.DBS.
void ClCheckAttributes(ClCheckState& state, const std::string& path);
// Folder stores found by their names (checkfolders.cc).
void ClCheckFolders(ClCheckState& state);
void ClCheckUnreached(ClCheckState& state);

// Walks the set tree whose root pointer is `root` in data file `file`:
// nodes decode, leaves lie at one depth, node fill within the kind's
// bounds, ordered entries ascend and lie inside their separators,
// numbered counts equal their subtrees. Claims every node for `by`, and
// appends the partners in stored order.
void ClWalkSetTree(ClCheckState& state, uint16_t file, const ClSetTreeKind& kind, dba root, const std::string& by,
                   std::vector<DBT_ENTRY>* entries);

// The number of the record type of that name; -1 when there is none.
int ClCheckTypeNumber(const ClCheckState& state, const std::string& name);
// The number of the data field of that name in record type `type`; -1
// when there is none (the name file may name fields the dictionary does
// not have).
int ClCheckFieldNumber(const ClCheckState& state, uint16_t type, const std::string& name);
// The number of the key of that name; -1 when there is none.
int ClCheckKeyNumber(const ClCheckState& state, const std::string& name);
// Reads one field of a stored record in the caller's form: a fixed field
// as its bytes, a variable one as a 2-byte length and the bytes. False
// when the record database cannot read it.
bool ClCheckReadField(uint16_t type, dba address, uint16_t field, std::vector<uint8_t>* value);

// Reads the names of the current database's NAME.DBV into the state
// (left empty when it cannot be read).
void ClReadNames(ClCheckState& state);
