/*
 * Compiles a parsed schema into the bytes of the dictionary (m_dbs), the bytes of its names
 * (m_dbv) and the data file names. ClCompiler does it in steps that build on each other: names are
 * checked and numbered, the participants of each set and key are gathered, records are laid out,
 * key parts are resolved, and then the tables are written. The steps share member vectors indexed
 * by position in the schema, and that position is the number stored in the tables. The first step
 * to fail ends the run with its message in the caller's error string.
 */
#include "tools/schemacompiler.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "recdb/dictionary.h"
#include "recdb/dictionarynames.h"

namespace {

constexpr uint32_t kMaxPart = 4090;

// One link field as a set or key sees it: the record type's number and the field's number in that
// type's table, where links are numbered after the data fields.
struct Participant {
    uint16_t m_type;
    uint16_t m_field;
};

// The two sides of one set or key; InListA decides which side a link kind belongs to.
struct Lists {
    std::vector<Participant> m_a, m_b;
};

// A record type's fields in table order.
struct LaidOutRecord {
    // m_fields and m_names run in parallel: WriteDbv numbers a name by its position, which must be
    // that of its field.
    std::vector<DBW_FIELD> m_fields;
    std::vector<std::string> m_names;
    DBW_RECORD m_record;
};

// Serves one Run only: the number maps and the vectors are filled as it goes and not cleared.
class ClCompiler {
public:
    ClCompiler(const ClSchema& schema, std::string* error) : m_schema(schema), m_error(error) {}

    bool Run(const std::string& name, ClCompiledSchema* out)
    {
        // The order is binding. LinkSize needs the finished lists, BuildKeys sets flags in the
        // laid-out fields before WriteDbs copies them, and NameFiles appends to the bytes WriteDbs
        // has begun.
        return CheckNames() && BuildLists() && LayOutRecords() && BuildKeys() && WriteDbs(out) && WriteDbv(out) &&
               NameFiles(name, out);
    }

private:
    bool Fail(const std::string& message)
    {
        *m_error = message;
        // Constant false lets a step end with "return Fail(...)".
        return false;
    }

    bool CheckName(const std::string& name, std::map<std::string, int>* seen, int index)
    {
        if (name.size() >= kDbvNameSize)
            return Fail("name longer than 32 bytes: " + name);
        // The map keeps the index with the name, so for sets and keys the check for duplicates
        // also fills the numbers TargetOf looks up.
        if (seen && !seen->emplace(name, index).second)
            return Fail("duplicate name: " + name);
        return true;
    }

    bool CheckFile(uint16_t file, const std::string& what)
    {
        // Files are numbered from 0: a count of 2 allows 0 and 1.
        return file < m_schema.m_fileCount ? true : Fail(what + ": data file number out of range");
    }

    bool CheckNames()
    {
        if (m_schema.m_records.empty() || m_schema.m_records.size() > 0xFFFF)
            return Fail("a schema needs 1 to 65535 record types");
        std::map<std::string, int> types;
        for (size_t i = 0; i < m_schema.m_records.size(); ++i) {
            const ClSchemaRecord& r = m_schema.m_records[i];
            // Shared by the data fields and links of one record, which therefore need distinct
            // names; another record may use the same names again.
            std::map<std::string, int> fields;
            if (!CheckName(r.m_name, &types, static_cast<int>(i)) || !CheckFile(r.m_file, r.m_name))
                return false;
            for (const ClSchemaField& f : r.m_fields)
                if (!CheckName(f.m_name, &fields, 0))
                    return false;
            for (const ClSchemaLink& l : r.m_links)
                if (!CheckName(l.m_name, &fields, 0))
                    return false;
        }
        for (size_t i = 0; i < m_schema.m_sets.size(); ++i)
            if (!CheckName(m_schema.m_sets[i].m_name, &m_setNumbers, static_cast<int>(i)) ||
                !CheckFile(m_schema.m_sets[i].m_file, m_schema.m_sets[i].m_name))
                return false;
        for (size_t i = 0; i < m_schema.m_keys.size(); ++i)
            if (!CheckName(m_schema.m_keys[i].m_name, &m_keyNumbers, static_cast<int>(i)) ||
                !CheckFile(m_schema.m_keys[i].m_file, m_schema.m_keys[i].m_name))
                return false;
        // Key links share the link vocabulary with the sets.
        std::map<std::string, int> linkNames = m_setNumbers;
        for (const ClSchemaKeyLink& l : m_schema.m_keyLinks) {
            // The name goes into a copy of the set numbers, so that TargetOf does not find a key
            // link when it looks for a set.
            if (!CheckName(l.m_name, &linkNames, 0))
                return false;
            if (m_keyNumbers.find(l.m_key) == m_keyNumbers.end())
                return Fail("key link " + l.m_name + ": unknown key " + l.m_key);
        }
        return true;
    }

    // For these two kinds the link's target is the name of a key; for the others it is the name of
    // a set.
    static bool NamesKey(uint8_t kind) { return kind == kDbLinkIndexRoot || kind == kDbLinkKeyMember; }
    static bool InListA(uint8_t kind)
    {
        return kind == kDbLinkMember || kind == kDbLinkNumbered || kind == kDbLinkIndexRoot;
    }

    int TargetOf(const ClSchemaLink& link) const
    {
        const auto& numbers = NamesKey(link.m_kind) ? m_keyNumbers : m_setNumbers;
        const auto found = numbers.find(link.m_target);
        // -1 stands for an unknown target. BuildLists refuses it, so the later steps use the
        // result as an index without a test.
        return found == numbers.end() ? -1 : found->second;
    }

    // The link fields of record r in table order.
    std::vector<const ClSchemaLink*> OrderedLinks(const ClSchemaRecord& r) const
    {
        // Declared as member M, key member of key 2, uncounted U, key member of key 0, the links
        // come out as U, key 0, key 2, M. BuildLists and LayOutRecords must both use this order,
        // or the participants would point at the wrong fields.
        std::vector<const ClSchemaLink*> uncounted, keyMembers, others;
        for (const ClSchemaLink& l : r.m_links) {
            if (l.m_uncounted)
                uncounted.push_back(&l);
            else if (l.m_kind == kDbLinkKeyMember)
                keyMembers.push_back(&l);
            else
                others.push_back(&l);
        }
        // Unknown targets sort first as -1 and are reported afterwards by BuildLists.
        std::stable_sort(keyMembers.begin(), keyMembers.end(),
                         [this](const ClSchemaLink* a, const ClSchemaLink* b) { return TargetOf(*a) < TargetOf(*b); });
        std::vector<const ClSchemaLink*> all = uncounted;
        all.insert(all.end(), keyMembers.begin(), keyMembers.end());
        all.insert(all.end(), others.begin(), others.end());
        return all;
    }

    bool BuildLists()
    {
        // Sized up front so that a set or key without participants still has its empty lists at
        // its own number.
        m_setLists.resize(m_schema.m_sets.size());
        m_keyLists.resize(m_schema.m_keys.size());
        for (size_t t = 0; t < m_schema.m_records.size(); ++t) {
            const ClSchemaRecord& r = m_schema.m_records[t];
            const std::vector<const ClSchemaLink*> links = OrderedLinks(r);
            std::vector<bool> keyMemberSeen(m_schema.m_keys.size());
            for (size_t k = 0; k < links.size(); ++k) {
                const ClSchemaLink& l = *links[k];
                const int target = TargetOf(l);
                if (target < 0)
                    return Fail(r.m_name + "." + l.m_name + ": unknown set or key " + l.m_target);
                if (l.m_kind == kDbLinkKeyMember) {
                    // A record type may enter a key through one member link only; the flags start
                    // afresh for each type.
                    if (keyMemberSeen[target])
                        return Fail(r.m_name + ": two member links for key " + l.m_target);
                    keyMemberSeen[target] = true;
                }
                Lists& lists = NamesKey(l.m_kind) ? m_keyLists[target] : m_setLists[target];
                // With 3 data fields the second link (k = 1) is field 4. The numbers are narrowed
                // to 16 bits here, and LayOutRecords later refuses a record with too many fields.
                const Participant p{static_cast<uint16_t>(t), static_cast<uint16_t>(r.m_fields.size() + k)};
                (InListA(l.m_kind) ? lists.m_a : lists.m_b).push_back(p);
            }
        }
        return true;
    }

    // The link value's size: a type byte follows when the partners are typed.
    uint16_t LinkSize(const ClSchemaLink& l) const
    {
        // Stays at 4 however many record types the key indexes.
        if (l.m_kind == kDbLinkIndexRoot)
            return 4;
        const Lists& lists = NamesKey(l.m_kind) ? m_keyLists[TargetOf(l)] : m_setLists[TargetOf(l)];
        // The size depends on the opposite side: a link in list A takes 5 bytes when list B has
        // two participants and 4 when it has one. All records must be in the lists before this is
        // asked.
        const size_t other = InListA(l.m_kind) ? lists.m_b.size() : lists.m_a.size();
        return other > 1 ? 5 : 4;
    }

    bool LayOutRecords()
    {
        // Records share one field table; with 5 and 3 fields the first two start at 0 and 5, and a
        // third would start at 8.
        uint32_t firstField = 0;
        for (const ClSchemaRecord& r : m_schema.m_records) {
            LaidOutRecord out;
            uint32_t offset = 0;
            int lastFixed = -1;
            bool allFixed = true;
            for (size_t k = 0; k < r.m_fields.size(); ++k) {
                const ClSchemaField& f = r.m_fields[k];
                DBW_FIELD field;
                field.SetDataType(f.m_type);
                field.SetMaxLength(f.m_maxLength);
                uint8_t flags = f.m_variable ? kDbFieldVariable : 0;
                // A field has a constant offset as long as no variable one precedes it. Fixed 4,
                // variable 20, fixed 2 gives offsets 0 and 4 for the first two, since the variable
                // field itself still starts at a known place; the third stores 1, the number of
                // the last field with an offset.
                if (allFixed) {
                    flags |= kDbFieldFixed;
                    field.SetOffsetOrAnchor(static_cast<uint16_t>(offset));
                    lastFixed = static_cast<int>(k);
                } else {
                    // lastFixed is set by now, because the first field of a record takes the
                    // branch above.
                    field.SetOffsetOrAnchor(static_cast<uint16_t>(lastFixed));
                }
                field.SetFlags(flags);
                // Lengths of fixed fields are added even behind a variable one, for the size check
                // below; there the sum is no longer an offset.
                if (f.m_variable)
                    allFixed = false;
                else
                    offset += f.m_maxLength;
                out.m_fields.push_back(field);
                out.m_names.push_back(f.m_name);
            }
            uint32_t linkArea = 0;
            uint16_t uncounted = 0, keyMembers = 0;
            for (const ClSchemaLink* l : OrderedLinks(r)) {
                DBW_FIELD field;
                field.SetDataType(l->m_kind);
                field.SetMaxLength(LinkSize(*l));
                field.SetFlags(kDbFieldFixed);
                field.SetSetOrKey(static_cast<uint16_t>(TargetOf(*l)));
                // Links lie end to end: sizes 4, 5, 4 give offsets 0, 4, 9 and an area of 13
                // bytes.
                field.SetOffsetOrAnchor(static_cast<uint16_t>(linkArea));
                linkArea += field.MaxLength();
                uncounted += l->m_uncounted ? 1 : 0;
                keyMembers += l->m_kind == kDbLinkKeyMember ? 1 : 0;
                out.m_fields.push_back(field);
                out.m_names.push_back(l->m_name);
            }
            // Both the record's own count and the running total are limited, as field numbers are
            // held in 16 bits.
            if (out.m_fields.size() > 0xFFFF || firstField + out.m_fields.size() > 0xFFFF)
                return Fail(r.m_name + ": too many fields");
            // A part holds at most 4090 bytes: the fixed-length data fields
            // must fit the data part and the link area the length part.
            if (offset > kMaxPart || linkArea > kMaxPart)
                return Fail(r.m_name + ": a record part would exceed 4090 bytes");
            out.m_record.SetDataFile(r.m_file);
            out.m_record.SetFirstField(firstField);
            out.m_record.SetFieldCount(static_cast<uint16_t>(out.m_fields.size()));
            out.m_record.SetLinkAreaSize(linkArea);
            out.m_record.SetDataFieldCount(static_cast<uint16_t>(r.m_fields.size()));
            out.m_record.SetKeyCount(keyMembers);
            out.m_record.SetUncountedLinks(uncounted);
            firstField += static_cast<uint32_t>(out.m_fields.size());
            // Pushed in schema order, so the index in m_laidOut is the record type's number.
            m_laidOut.push_back(out);
        }
        return true;
    }

    bool BuildKeys()
    {
        for (size_t k = 0; k < m_schema.m_keys.size(); ++k) {
            const ClSchemaKey& key = m_schema.m_keys[k];
            // Of the two kinds that name a key only the key member goes to list B, so an empty B
            // means nothing is indexed.
            if (m_keyLists[k].m_b.empty())
                return Fail("key " + key.m_name + " indexes no record type (no keymember link)");
            for (const ClSchemaKeyPart& part : key.m_parts) {
                int number = -1;
                DBW_KEY_PART out;
                for (const Participant& p : m_keyLists[k].m_b) {
                    const ClSchemaRecord& r = m_schema.m_records[p.m_type];
                    int found = -1;
                    for (size_t f = 0; f < r.m_fields.size(); ++f)
                        if (r.m_fields[f].m_name == part.m_field)
                            found = static_cast<int>(f);
                    // A key part stores a single field number for all indexed types. A field that
                    // is number 2 in one type and 0 in another cannot be described by it and is
                    // refused, as is a name that is not a data field.
                    if (found < 0 || (number >= 0 && found != number))
                        return Fail("key " + key.m_name + ": field " + part.m_field +
                                    " is not the same data field in every indexed type");
                    number = found;
                    const ClSchemaField& f = r.m_fields[found];
                    out.SetField(static_cast<uint16_t>(found));
                    out.SetFlags(static_cast<uint8_t>((part.m_descending ? kDbPartDescending : 0) |
                                                      (f.m_variable ? kDbPartVariable : 0)));
                    out.SetLength(f.m_maxLength);
                    out.SetDataType(f.m_type);
                    // The flag goes into the laid-out copy, since the schema itself is const.
                    DBW_FIELD& stored = m_laidOut[p.m_type].m_fields[found];
                    stored.SetFlags(stored.Flags() | kDbFieldKey);
                }
                // Parts are added key after key, which lets WriteDbs describe a key's parts by a
                // start and a count.
                m_keyParts.push_back(out);
            }
        }
        return true;
    }

    template <class Entry>
    static void Append(std::vector<uint8_t>* bytes, const Entry& entry)
    {
        // Entries are copied as their raw m_bytes, so an Entry type needs that array and its
        // kSize.
        bytes->insert(bytes->end(), entry.m_bytes, entry.m_bytes + Entry::kSize);
    }

    DBW_SET ListsEntry(uint16_t file, const Lists& lists, std::vector<Participant>* members)
    {
        DBW_SET set;
        set.SetDataFile(file);
        // The start is taken before the insertion: with 5 members present, 2 in A and 3 in B, A
        // starts at 5, B at 7, and the next entry's lists at 10.
        set.SetListA(static_cast<uint32_t>(members->size()), static_cast<uint16_t>(lists.m_a.size()));
        members->insert(members->end(), lists.m_a.begin(), lists.m_a.end());
        set.SetListB(static_cast<uint32_t>(members->size()), static_cast<uint16_t>(lists.m_b.size()));
        members->insert(members->end(), lists.m_b.begin(), lists.m_b.end());
        return set;
    }

    bool WriteDbs(ClCompiledSchema* out)
    {
        std::vector<uint8_t> block;
        size_t fieldCount = 0;
        for (const LaidOutRecord& r : m_laidOut)
            Append(&block, r.m_record);
        for (const LaidOutRecord& r : m_laidOut)
            for (const DBW_FIELD& f : r.m_fields) {
                Append(&block, f);
                ++fieldCount;
            }
        // The members' table comes after the sets and keys in the block, yet it is their entries
        // that fill it; it is gathered aside and appended once both are written.
        std::vector<Participant> members;
        for (size_t s = 0; s < m_schema.m_sets.size(); ++s)
            Append(&block, ListsEntry(m_schema.m_sets[s].m_file, m_setLists[s], &members));
        uint32_t firstPart = 0;
        for (size_t k = 0; k < m_schema.m_keys.size(); ++k) {
            DBW_KEY key;
            key.SetAsSet(ListsEntry(m_schema.m_keys[k].m_file, m_keyLists[k], &members));
            const uint16_t parts = static_cast<uint16_t>(m_schema.m_keys[k].m_parts.size());
            key.SetParts(firstPart, parts);
            key.SetUnique(m_schema.m_keys[k].m_unique ? 1 : 0);
            firstPart += parts;
            Append(&block, key);
        }
        // Follows the order of the vector, since the starts in the set and key entries are indexes
        // into it.
        for (const Participant& p : members) {
            DBW_MEMBER member;
            member.SetRecordType(p.m_type);
            member.SetField(p.m_field);
            Append(&block, member);
        }
        for (const DBW_KEY_PART& part : m_keyParts)
            Append(&block, part);
        // Sizes and counts are stored in 16 bits, so this must precede the casts below. Each
        // record, field, set and key has an entry in the block, so the limit on its size bounds
        // their counts too.
        if (block.size() > 0xFFFF || members.size() > 0xFFFF || m_keyParts.size() > 0xFFFF)
            return Fail("the dictionary does not fit NAME.DBS (64 KiB tables)");

        DB_DICTIONARY counts;
        counts.m_fileCount = m_schema.m_fileCount;
        counts.m_recordCount = static_cast<uint16_t>(m_schema.m_records.size());
        counts.m_fieldCount = static_cast<uint16_t>(fieldCount);
        counts.m_setCount = static_cast<uint16_t>(m_schema.m_sets.size());
        counts.m_keyCount = static_cast<uint16_t>(m_schema.m_keys.size());
        counts.m_memberCount = static_cast<uint16_t>(members.size());
        counts.m_keyPartCount = static_cast<uint16_t>(m_keyParts.size());
        std::vector<uint8_t>& dbs = out->m_dbs;
        dbs.assign(kDbsFixedSize, 0);
        // The size passed is that of the tables alone; the file names NameFiles appends later are
        // not part of it.
        DbEncodeDictionaryHeader(counts, static_cast<uint16_t>(block.size()), dbs.data());
        dbs.insert(dbs.end(), block.begin(), block.end());
        return true;
    }

    bool WriteDbv(ClCompiledSchema* out)
    {
        std::vector<uint8_t>& dbv = out->m_dbv;
        // Room for the header, which is filled last because the chains' offsets are known only
        // then.
        dbv.assign(kDbvHeaderSize, 0);
        size_t previous = 0;
        for (size_t t = 0; t < m_laidOut.size(); ++t) {
            const LaidOutRecord& r = m_laidOut[t];
            const size_t at = dbv.size();
            // An entry learns its successor's offset when the successor is placed; the last keeps
            // the 0 it was stored with. previous is 0 only before the first entry, as entries
            // start behind the header.
            if (previous != 0)
                DbvStoreNext(dbv.data() + previous, static_cast<uint32_t>(at));
            // Resizing may move the buffer, so the addresses are taken from data() again after it.
            dbv.resize(at + kDbvEntrySize + r.m_names.size() * kDbvFieldEntrySize);
            DbvStoreEntry(dbv.data() + at, static_cast<uint16_t>(t), m_schema.m_records[t].m_name,
                          static_cast<uint16_t>(r.m_names.size()), 0);
            for (size_t f = 0; f < r.m_names.size(); ++f)
                DbvStoreFieldEntry(dbv.data() + at + kDbvEntrySize + f * kDbvFieldEntrySize,
                                   static_cast<uint16_t>(f), r.m_names[f]);
            previous = at;
        }
        std::vector<NumberedName> sets, keys;
        for (size_t i = 0; i < m_schema.m_sets.size(); ++i)
            sets.push_back({m_schema.m_sets[i].m_name, static_cast<uint16_t>(i)});
        // Key links join the chain of the sets but carry the number of a key; at() finds it
        // because CheckNames refused unknown keys.
        for (const ClSchemaKeyLink& l : m_schema.m_keyLinks)
            sets.push_back({l.m_name, static_cast<uint16_t>(m_keyNumbers.at(l.m_key))});
        for (size_t i = 0; i < m_schema.m_keys.size(); ++i)
            keys.push_back({m_schema.m_keys[i].m_name, static_cast<uint16_t>(i)});
        const uint32_t firstLink = AppendChain(&dbv, sets);
        const uint32_t firstIndex = AppendChain(&dbv, keys);
        DbvStoreHeader(dbv.data(), firstLink, firstIndex);
        return true;
    }

    struct NumberedName {
        std::string m_name;
        uint16_t m_number;
    };

    // Appends a chain of name entries; its first offset, or 0 when empty.
    static uint32_t AppendChain(std::vector<uint8_t>* dbv, const std::vector<NumberedName>& names)
    {
        const uint32_t first = names.empty() ? 0 : static_cast<uint32_t>(dbv->size());
        for (size_t i = 0; i < names.size(); ++i) {
            const size_t at = dbv->size();
            dbv->resize(at + kDbvEntrySize);
            // These entries have no field entries behind them, so the next one starts directly
            // after; 0 ends the chain.
            const uint32_t next = i + 1 < names.size() ? static_cast<uint32_t>(at + kDbvEntrySize) : 0;
            DbvStoreEntry(dbv->data() + at, names[i].m_number, names[i].m_name, 0, next);
        }
        return first;
    }

    bool NameFiles(const std::string& name, ClCompiledSchema* out)
    {
        // The first file has no number: "base" with 3 files gives base.dat, base1.dat and
        // base2.dat.
        for (uint16_t i = 0; i < m_schema.m_fileCount; ++i)
            out->m_fileNames.push_back(i == 0 ? name + ".dat" : name + std::to_string(i) + ".dat");
        std::vector<uint8_t> block;
        if (!DbEncodeFileNames(out->m_fileNames, &block))
            return Fail("the data file names do not fit NAME.DBS");
        out->m_dbs.insert(out->m_dbs.end(), block.begin(), block.end());
        return true;
    }

    // Held by reference: the schema must outlive the compiler, which ClCompileSchema ensures by
    // running it in one expression.
    const ClSchema& m_schema;
    std::string* m_error;
    std::map<std::string, int> m_setNumbers, m_keyNumbers;
    // Indexed by set number and key number.
    std::vector<Lists> m_setLists, m_keyLists;
    std::vector<LaidOutRecord> m_laidOut;
    std::vector<DBW_KEY_PART> m_keyParts;
};

}  // namespace

// out is cleared first, so nothing of an earlier result remains; after a failure it may hold the
// parts written up to then and should not be used.
bool ClCompileSchema(const ClSchema& schema, const std::string& name, ClCompiledSchema* out, std::string* error)
{
    *out = ClCompiledSchema();
    return ClCompiler(schema, error).Run(name, out);
}
