// The index pass: every index root kept in an owner record is walked.
// Nodes decode at the level their parent expects and stay below the node
// limit; keys ascend strictly through the whole tree; every inner entry's
// key is its child's last key; every leaf entry names a record of an
// indexed type (or a duplicate set of them, in a non-unique key) whose
// own fields give the entry's key. The indexed records' member links and
// the owners' indexes must name each other.
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "recdb/dbapage.h"
#include "recdb/dbi.h"
#include "recdb/dbopen.h"
#include "recdb/dictionaryfield.h"
#include "recdb/indexkey.h"
#include "recdb/indexnode.h"
#include "tools/checkstate.h"

namespace {

// Walks each stored index from its root to its leaf entries and compares the records found there
// with the links gathered earlier. IndexPass finds the root fields in the owner records and starts
// an IndexWalk for each nonzero root. Node recurses down the levels, Leaf turns an entry into one
// record or a duplicate set, and Member rebuilds each record's key and lists the record in
// m_indexRecords. CheckMemberLinks then compares these lists with m_links in both directions, so
// the walks must be finished first. The link pass must have filled m_links before; otherwise every
// listed record would be reported as not naming its owner.
struct IndexWalk {
    ClCheckState& m_state;
    uint16_t m_key;
    uint16_t m_file;  // the key's node file
    IDX_KEY_DESC m_desc;
    std::vector<DBW_MEMBER> m_indexed;  // list B
    bool m_unique = false;
    std::string m_by;
    // Empty until the walk's first leaf entry. It lives here and not in Node because it must carry
    // over from one leaf to the next.
    IdxEntry m_lastLeafKey;
    // The m_indexRecords list for this owner and key. Records are appended in index order, and the
    // long-field pass relies on that order when it counts chunks.
    std::vector<dba>* m_records;
    std::set<dba> m_seen;

    int Compare(const IdxEntry& a, const IdxEntry& b) const
    {
        return IdxCompareKeys(m_desc, a.data(), static_cast<uint32_t>(a.size()), b.data(),
                              static_cast<uint32_t>(b.size()));
    }

    // Walks the node at address, expected at level (-1: the root, any
    // level); *last receives its last entry. False when it cannot be read.
    bool Node(dba address, int level, IdxEntry* last)
    {
        if (!m_state.Claim(m_file, address, m_by))
            return false;
        uint8_t* bytes = nullptr;
        uint16_t length = 0;
        if (!DbpFixRecord(m_file, address, &bytes, &length)) {
            m_state.ReportAt(m_file, address, "index node cannot be read (error " + std::to_string(_db_error) + ")");
            return false;
        }
        // The node is copied and released before it is decoded, so the returns below have nothing
        // to release and the recursion keeps no parent node fixed.
        const std::vector<uint8_t> copy(bytes, bytes + length);
        DbpReleaseRecord(bytes);
        const uint8_t actual = copy.empty() ? 0 : IdxNodeLevel(copy.data());
        // No parent states the root's level, so the root's own level is taken. A root at level 2
        // asks for children at level 1, and those ask for leaves at level 0.
        const uint8_t expected = level < 0 ? actual : static_cast<uint8_t>(level);
        // This also bounds the recursion: once the root's level is in range, each child is
        // expected one level lower, down to 0.
        if (expected >= kIdxMaxLevels) {
            m_state.ReportAt(m_file, address, "index root at level " + std::to_string(expected) + ", beyond 7");
            return false;
        }
        IDX_NODE node;
        if (const uint16_t code = IdxDecodeNode(copy.data(), length, expected, &node)) {
            m_state.ReportAt(m_file, address, "index node does not decode at level " + std::to_string(expected) +
                                                  " (error " + std::to_string(code) + ")");
            return false;
        }
        if (node.RecordLength() >= kIdxNodeLimit)
            m_state.ReportAt(m_file, address, "index node of " + std::to_string(node.RecordLength()) +
                                                  " bytes, beyond the node limit");
        for (size_t i = 0; i < node.m_entries.size(); ++i) {
            const IdxEntry& entry = node.m_entries[i];
            // The length is checked before Compare and IdxEntryDba use the entry. On a mismatch
            // the rest of the node is skipped, and the false result keeps the parent from
            // comparing its separator with a last key that was not set.
            if (IdxKeyImageLength(m_desc, entry.data(), entry.data() + entry.size()) != entry.size()) {
                m_state.ReportAt(m_file, address, "index entry " + std::to_string(i) + " is no key image of its key");
                return false;
            }
            if (i > 0 && Compare(node.m_entries[i - 1], entry) >= 0)
                m_state.ReportAt(m_file, address, "index entries " + std::to_string(i - 1) + " and " +
                                                      std::to_string(i) + " are out of order");
            if (expected == 0) {
                Leaf(address, i, entry);
                continue;
            }
            IdxEntry childLast;
            // Node sets childLast only when it returns true, so the order of the two conditions
            // matters. A child that failed has been dealt with below and adds no separator report.
            if (Node(IdxEntryDba(entry.data()), expected - 1, &childLast) && Compare(childLast, entry) != 0)
                m_state.ReportAt(m_file, address, "index separator " + std::to_string(i) +
                                                      " is not the last key of its child");
        }
        *last = node.m_entries.back();
        return true;
    }

    // Checks a level 0 entry and passes on the records it stands for. Comparing with m_lastLeafKey
    // covers the step between two leaves, which Node, seeing one node at a time, cannot compare.
    void Leaf(dba node, size_t i, const IdxEntry& entry)
    {
        if (!m_lastLeafKey.empty() && Compare(m_lastLeafKey, entry) >= 0)
            m_state.ReportAt(m_file, node, "index leaf entry " + std::to_string(i) +
                                               " is not above the previous leaf's last key");
        m_lastLeafKey = entry;
        const dba target = IdxEntryDba(entry.data());
        std::vector<DBT_ENTRY> records;
        if (!DbtIsNodePointer(target)) {
            records.push_back({target, 0});
        } else {
            // The set is reported but still walked, so its records are checked and listed like the
            // others and the later link comparison does not report them as absent.
            if (m_unique)
                m_state.ReportAt(m_file, node, "index leaf entry " + std::to_string(i) +
                                                   " holds a duplicate set in a unique key");
            ClWalkSetTree(m_state, m_file, ClSetTreeKind{m_indexed.size() > 1, false}, target,
                          "the duplicate set of an entry of " + m_by, &records);
        }
        for (const DBT_ENTRY& member : records)
            Member(node, i, entry, member);
    }

    // Checks one record named by a leaf entry. A record of the wrong type is not listed; one whose
    // key is wrong is reported but still listed, because the index does hold it.
    void Member(dba node, size_t i, const IdxEntry& entry, const DBT_ENTRY& member)
    {
        // The stored type index counts only when several types are indexed. With two types, m_type
        // 1 selects m_indexed[1]; with a single type m_type is ignored and element 0 is used.
        const size_t typeIndex = m_indexed.size() > 1 ? member.m_type : 0;
        const std::string at = "index leaf entry " + std::to_string(i) + " names the record at " +
                               ClCheckState::Where(member.m_dba);
        if (typeIndex >= m_indexed.size() || m_state.RecordOfType(member.m_dba, m_indexed[typeIndex].RecordType()) == nullptr) {
            m_state.ReportAt(m_file, node, at + ", which is no record of an indexed type");
            return;
        }
        uint8_t image[kIdxMaxKeyImage];
        uint8_t* out = image;
        // The key is built afresh from the record's fields into the local buffer. A length of 0
        // means that it failed, and then there is no image to compare.
        const uint16_t length =
            DbiCrtKey(member.m_dba, m_indexed[typeIndex].RecordType(), m_key, &out, sizeof image, kDbiKeyInto);
        if (length == 0)
            m_state.ReportAt(m_file, node, at + ", whose key cannot be built (error " + std::to_string(_db_error) + ")");
        else if (IdxCompareKeys(m_desc, image, length, entry.data(), static_cast<uint32_t>(entry.size())) != 0)
            m_state.ReportAt(m_file, node, at + ", whose fields give another key");
        // A repeated record is reported but not appended again, so the long-field pass adds up
        // each chunk's bytes once.
        if (!m_seen.insert(member.m_dba).second)
            m_state.ReportAt(m_file, node, at + " a second time");
        else
            m_records->push_back(member.m_dba);
    }
};

class IndexPass {
public:
    explicit IndexPass(ClCheckState& state) : m_state(state) {}

    void Run()
    {
        const DB_DICTIONARY& d = m_state.Dictionary();
        for (uint16_t file = 0; file < m_state.m_records.size(); ++file)
            for (const auto& [address, record] : m_state.m_records[file]) {
                const DBW_RECORD type = d.Record(record.m_type);
                // Link fields are numbered after the data fields. A type with 3 data fields and 5
                // fields in all has its link fields at 3 and 4.
                for (uint16_t k = type.DataFieldCount(); k < type.FieldCount(); ++k)
                    if (d.TypeField(type, k).DataType() == kDbLinkIndexRoot)
                        WalkIndex(file, address, record, k, d.TypeField(type, k).SetOrKey());
            }
        CheckMemberLinks();
    }

private:
    void WalkIndex(uint16_t file, dba owner, const ClCheckRecord& record, uint16_t field, uint16_t key)
    {
        uint32_t root = 0;
        uint8_t ignored = 0;
        if (!m_state.LinkValue(record, field, &root, &ignored)) {
            m_state.ReportAt(file, owner, "index root field " + std::to_string(field) + " lies outside the link area");
            return;
        }
        // The subscript creates the list even when the root is 0, so an empty index is present
        // with no records. The walk keeps a pointer to this list and appends to it.
        std::vector<dba>& records = m_state.m_indexRecords[{owner, key}];
        if (root == 0)
            return;
        // The values follow the order in which IndexWalk declares its members, so a member added
        // there must be matched here. m_desc starts empty and is filled by IdxDescribeKey before
        // the walk, and m_seen is left to its default.
        IndexWalk walk{m_state, key, m_state.Dictionary().Key(key).AsSet().DataFile(), {},
                       m_state.List(key, true, true), m_state.Dictionary().Key(key).Unique() != 0,
                       "the index " + KeyName(key) + " of the record at " + ClCheckState::Where(owner), {}, &records};
        if (!IdxDescribeKey(key, &walk.m_desc)) {
            m_state.ReportAt(file, owner, "index " + KeyName(key) + " has no key description");
            return;
        }
        IdxEntry last;
        walk.Node(root, -1, &last);
    }

    std::string KeyName(uint16_t key) const
    {
        return key < m_state.m_keyNames.size() ? m_state.m_keyNames[key] : std::to_string(key);
    }

    // Each owner a record's key member link names has the record in its
    // index, and each record of an owner's index names the owner back.
    void CheckMemberLinks()
    {
        const DB_DICTIONARY& d = m_state.Dictionary();
        std::map<std::tuple<dba, uint16_t>, std::set<dba>> named;  // (record, key) -> owners
        for (const ClCheckLink& link : m_state.m_links) {
            const ClCheckRecord* record = m_state.Record(link.m_file, link.m_record);
            const DBW_FIELD field = d.TypeField(d.Record(record->m_type), link.m_field);
            if (field.DataType() != kDbLinkKeyMember)
                continue;
            const uint16_t key = field.SetOrKey();
            for (const DBT_ENTRY& owner : link.m_partners) {
                named[{link.m_record, key}].insert(owner.m_dba);
                auto index = m_state.m_indexRecords.find({owner.m_dba, key});
                // An owner without a walked index and an index that lacks the record give the same
                // report. The first test must come first, since index may not be dereferenced at
                // end.
                if (index == m_state.m_indexRecords.end() ||
                    std::find(index->second.begin(), index->second.end(), link.m_record) == index->second.end())
                    m_state.ReportAt(link.m_file, link.m_record,
                                     "key member link names the owner at " + ClCheckState::Where(owner.m_dba) +
                                         ", whose index " + KeyName(key) + " does not hold the record");
            }
        }
        // The opposite direction: the loop above starts from the links and cannot notice a record
        // that is in an index but has no link to its owner.
        for (const auto& [owner, records] : m_state.m_indexRecords) {
            const auto [ownerDba, key] = owner;
            for (dba record : records) {
                auto back = named.find({record, key});
                if (back == named.end() || back->second.count(ownerDba) == 0)
                    m_state.Report(m_state.TypeFile(OwnerType(ownerDba, key)), ClCheckState::Where(ownerDba),
                                   "index " + KeyName(key) + " holds the record at " + ClCheckState::Where(record) +
                                       ", whose key member link does not name this owner");
            }
        }
    }

    // Finds the owner's type by trying the key's owner types in turn, since the address alone does
    // not tell the type. The result only selects the file named in the report; 0 is returned when
    // no type fits.
    uint16_t OwnerType(dba owner, uint16_t key) const
    {
        for (const DBW_MEMBER& member : m_state.List(key, true, false))
            if (m_state.RecordOfType(owner, member.RecordType()) != nullptr)
                return member.RecordType();
        return 0;
    }

    ClCheckState& m_state;
};

}  // namespace

void ClCheckIndexes(ClCheckState& state)
{
    IndexPass(state).Run();
}
