// The link pass: every link field of every stored record (member and
// owner links of sets, numbered sets and their back links, key member
// links) is read, its tree walked, and each partner checked: a record of
// a type on the other side, holding the back link in its own field for
// the set. Index roots and key member links are checked against the
// indexes by the index pass.
#include <algorithm>
#include <map>
#include <tuple>

#include "recdb/dictionaryfield.h"
#include "tools/checkstate.h"

namespace {

// Gathers the partners behind each nonzero link field, then looks for the matching link on the
// other side. SideOf turns a field's data type into its set or key and the list its record belongs
// to. Collect uses this to store one ClCheckLink per nonzero field in m_links and its position in
// m_index, and CheckSymmetry finds the back links there through Holds. Collect must cover all
// files first, or a partner not yet read would seem to name nobody. The index pass later reads the
// same m_links for its key member links.
struct Side {
    uint16_t m_number = 0;  // set or key
    bool m_key = false;
    bool m_listB = false;   // the record's own list
    // Handed to ClSetTreeKind, so it decides how the tree behind the link is walked.
    bool m_numbered = false;
};

// Returns false and leaves *side unchanged for fields this pass does not follow, index roots among
// them. A kDbLinkMember field belongs to a list A record and its partners come from list B;
// kDbLinkOwner is the reverse. Of the numbered pair, only the kDbLinkNumbered side has a numbered
// tree.
bool SideOf(const DBW_FIELD& field, Side* side)
{
    const uint16_t n = field.SetOrKey();
    switch (field.DataType()) {
    case kDbLinkMember: *side = {n, false, false, false}; return true;
    case kDbLinkOwner: *side = {n, false, true, false}; return true;
    case kDbLinkNumbered: *side = {n, false, false, true}; return true;
    case kDbLinkNumberedBack: *side = {n, false, true, false}; return true;
    case kDbLinkKeyMember: *side = {n, true, true, false}; return true;
    default: return false;
    }
}

// The position of type in list (its type index), or -1.
int IndexIn(const std::vector<DBW_MEMBER>& list, uint16_t type)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].RecordType() == type)
            return static_cast<int>(i);
    return -1;
}

using LinkKey = std::tuple<uint16_t, dba, uint16_t>;  // file, record, field

class LinkPass {
public:
    explicit LinkPass(ClCheckState& state) : m_state(state) {}

    void Collect()
    {
        for (uint16_t file = 0; file < m_state.m_records.size(); ++file)
            for (const auto& [address, record] : m_state.m_records[file])
                CollectRecord(file, address, record);
    }

    void CheckSymmetry()
    {
        for (const ClCheckLink& link : m_state.m_links)
            CheckPartners(link);
    }

private:
    void CollectRecord(uint16_t file, dba address, const ClCheckRecord& record)
    {
        const DB_DICTIONARY& d = m_state.Dictionary();
        const DBW_RECORD type = d.Record(record.m_type);
        for (uint16_t k = type.DataFieldCount(); k < type.FieldCount(); ++k) {
            Side side;
            if (!SideOf(d.TypeField(type, k), &side))
                continue;
            uint32_t value = 0;
            uint8_t typeIndex = 0;
            if (!m_state.LinkValue(record, k, &value, &typeIndex)) {
                m_state.ReportAt(file, address, "link field " + std::to_string(k) + " lies outside the link area");
                continue;
            }
            // An empty link gets no m_links entry, so Holds later finds nothing for this field and
            // answers false.
            if (value == 0)
                continue;
            ClCheckLink link{file, address, k, {}};
            // Partners come from the list opposite to the record's own, hence the negation.
            const std::vector<DBW_MEMBER> other = m_state.List(side.m_number, side.m_key, !side.m_listB);
            // A value that is no node pointer is the single partner's address, and its type index
            // comes from the link field itself. Otherwise the partners and their type indexes come
            // from the tree.
            if (!DbtIsNodePointer(value)) {
                link.m_partners.push_back({value, typeIndex});
            } else {
                const ClSetTreeKind kind{other.size() > 1, side.m_numbered};
                const uint16_t nodeFile = side.m_key ? d.Key(side.m_number).AsSet().DataFile()
                                                     : d.Set(side.m_number).DataFile();
                ClWalkSetTree(m_state, nodeFile, kind, value,
                              "link field " + std::to_string(k) + " of the record at " + ClCheckState::Where(address),
                              &link.m_partners);
            }
            // The position is taken before the append, when the size equals the index the new link
            // will get: 0 for the first link, 1 for the second.
            m_index[{file, address, k}] = m_state.m_links.size();
            m_state.m_links.push_back(std::move(link));
        }
    }

    // Checks the partners of one link in turn. A failed test skips only that partner, and the
    // tests are ordered so that each makes the next one possible: the type index must be in range
    // before it selects a type, and the record must exist before its back link is sought.
    void CheckPartners(const ClCheckLink& link)
    {
        const DB_DICTIONARY& d = m_state.Dictionary();
        const ClCheckRecord* self = m_state.Record(link.m_file, link.m_record);
        const DBW_FIELD field = d.TypeField(d.Record(self->m_type), link.m_field);
        Side side;
        // The result can be ignored because CollectRecord stores a link only after SideOf accepted
        // its field.
        SideOf(field, &side);
        const std::vector<DBW_MEMBER> other = m_state.List(side.m_number, side.m_key, !side.m_listB);
        const std::vector<DBW_MEMBER> own = m_state.List(side.m_number, side.m_key, side.m_listB);
        const int selfIndex = IndexIn(own, self->m_type);
        const std::string what = "link field " + std::to_string(link.m_field);
        for (size_t i = 0; i < link.m_partners.size(); ++i) {
            const DBT_ENTRY& partner = link.m_partners[i];
            // Only earlier partners are searched, so the first occurrence is checked in full and
            // later ones are just reported. For A, B, A the report comes at i = 2.
            if (std::count(link.m_partners.begin(), link.m_partners.begin() + i, partner) > 0) {
                m_state.ReportAt(link.m_file, link.m_record, what + " holds the partner at " +
                                                                 ClCheckState::Where(partner.m_dba) + " twice");
                continue;
            }
            const size_t typeIndex = other.size() > 1 ? partner.m_type : 0;
            if (typeIndex >= other.size()) {
                m_state.ReportAt(link.m_file, link.m_record, what + " gives its partner type index " +
                                                                 std::to_string(partner.m_type) + ", beyond the set's list");
                continue;
            }
            const uint16_t partnerType = other[typeIndex].RecordType();
            const ClCheckRecord* record = m_state.RecordOfType(partner.m_dba, partnerType);
            if (record == nullptr) {
                m_state.ReportAt(link.m_file, link.m_record, what + " names a partner at " +
                                                                 ClCheckState::Where(partner.m_dba) +
                                                                 " that is no record of type " +
                                                                 std::to_string(partnerType));
                continue;
            }
            // This comes after the type tests, so the partner of a key member link must still be a
            // record of an owner type.
            if (side.m_key)
                continue;  // the index pass checks key member links against the owners' indexes
            const uint16_t partnerFile = m_state.TypeFile(partnerType);
            // The back link must carry this record's own position in its list. If the list holds
            // types 5 and 9 and this record is of type 9, the partner's entry must have type index
            // 1; with a single type the index is not compared.
            if (!Holds(partnerFile, partner.m_dba, other[typeIndex].Field(), link.m_record,
                       static_cast<uint8_t>(own.size() > 1 ? selfIndex : 0), own.size() > 1))
                m_state.ReportAt(link.m_file, link.m_record,
                                 what + " names the partner at " + ClCheckState::Where(partner.m_dba) +
                                     ", whose link field " + std::to_string(other[typeIndex].Field()) +
                                     " does not name it back");
        }
    }

    bool Holds(uint16_t file, dba record, uint16_t field, dba sought, uint8_t type, bool typed) const
    {
        auto found = m_index.find({file, record, field});
        if (found == m_index.end())
            return false;
        for (const DBT_ENTRY& e : m_state.m_links[found->second].m_partners)
            if (e.m_dba == sought && (!typed || e.m_type == type))
                return true;
        return false;
    }

    ClCheckState& m_state;
    // Holds positions and not pointers, so they stay valid while m_links grows during Collect.
    std::map<LinkKey, size_t> m_index;
};

}  // namespace

// Needs m_records filled with each record's type. It must run before the index pass, which reads
// the key member links collected here.
void ClCheckLinks(ClCheckState& state)
{
    LinkPass pass(state);
    pass.Collect();
    pass.CheckSymmetry();
}
