// The long-field pass. A long field NAME is described by names only: the
// chunk record type NAME_Rec with its byte field NAME_Fld and order field
// NAME_Ord, the index NAME_Set over an owner's chunks, and the owner's
// length field NAME_Len. For every owner record the chunks of its index
// must add up to the stored length, and their orders, in index order,
// must run 1, 2, 3, ... (or all be 1, as older values were written).
#include "recdb/dbr.h"
#include "recdb/dbopen.h"
#include "tools/checkstate.h"

namespace {

constexpr char kRecSuffix[] = "_Rec";

struct LongField {
    std::string m_name;
    uint16_t m_chunkType = 0;
    uint16_t m_chunkField = 0;
    uint16_t m_orderField = 0;
    uint16_t m_key = 0;
};

void CheckOwner(ClCheckState& state, const LongField& lf, uint16_t ownerType, uint16_t lengthField, dba owner)
{
    const uint16_t file = state.TypeFile(ownerType);
    const std::string what = "long field " + lf.m_name;
    std::vector<uint8_t> value;
    if (!ClCheckReadField(ownerType, owner, lengthField, &value) || value.size() < 4) {
        state.ReportAt(file, owner, what + ": its length cannot be read (error " + std::to_string(_db_error) + ")");
        return;
    }
    const uint32_t length = LeLoad32(value.data());
    uint64_t total = 0;
    bool allOne = true, counting = true;
    uint32_t n = 0;
    const DB_DICTIONARY& d = state.Dictionary();
    const bool chunkVariable = d.TypeField(d.Record(lf.m_chunkType), lf.m_chunkField).IsVariable();
    auto chunks = state.m_indexRecords.find({owner, lf.m_key});
    if (chunks != state.m_indexRecords.end())
        for (dba chunk : chunks->second) {
            ++n;
            std::vector<uint8_t> order, bytes;
            if (!ClCheckReadField(lf.m_chunkType, chunk, lf.m_orderField, &order) || order.size() < 4 ||
                !ClCheckReadField(lf.m_chunkType, chunk, lf.m_chunkField, &bytes) || bytes.size() < 2) {
                state.ReportAt(file, owner, what + ": chunk at " + ClCheckState::Where(chunk) + " cannot be read");
                return;
            }
            allOne = allOne && LeLoad32(order.data()) == 1;
            counting = counting && LeLoad32(order.data()) == n;
            total += chunkVariable ? LeLoad16(bytes.data()) : bytes.size();
        }
    if (!allOne && !counting)
        state.ReportAt(file, owner, what + ": chunk orders do not run 1, 2, 3, ... in index order");
    if (total != length)
        state.ReportAt(file, owner, what + ": length " + std::to_string(length) + " but its chunks hold " +
                                        std::to_string(total) + " bytes");
}

void CheckLongField(ClCheckState& state, const LongField& lf)
{
    for (const DBW_MEMBER& member : state.List(lf.m_key, true, false)) {
        const uint16_t ownerType = member.RecordType();
        const int lengthField = ClCheckFieldNumber(state, ownerType, lf.m_name + "_Len");
        if (lengthField < 0)
            continue;
        for (const auto& [address, record] : state.m_records[state.TypeFile(ownerType)])
            if (record.m_type == ownerType)
                CheckOwner(state, lf, ownerType, static_cast<uint16_t>(lengthField), address);
    }
}

}  // namespace

void ClCheckLongFields(ClCheckState& state)
{
    const size_t suffix = sizeof kRecSuffix - 1;
    for (uint16_t type = 0; type < state.m_typeNames.size(); ++type) {
        const std::string& typeName = state.m_typeNames[type];
        if (typeName.size() <= suffix || typeName.compare(typeName.size() - suffix, suffix, kRecSuffix) != 0)
            continue;
        LongField lf;
        lf.m_name = typeName.substr(0, typeName.size() - suffix);
        lf.m_chunkType = type;
        const int chunkField = ClCheckFieldNumber(state, type, lf.m_name + "_Fld");
        const int orderField = ClCheckFieldNumber(state, type, lf.m_name + "_Ord");
        const int key = ClCheckKeyNumber(state, lf.m_name + "_Set");
        if (chunkField < 0 || orderField < 0 || key < 0)
            continue;  // not a complete long field: nothing can use it
        lf.m_chunkField = static_cast<uint16_t>(chunkField);
        lf.m_orderField = static_cast<uint16_t>(orderField);
        lf.m_key = static_cast<uint16_t>(key);
        CheckLongField(state, lf);
    }
}
