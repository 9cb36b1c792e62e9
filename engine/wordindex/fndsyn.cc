/*
 * Stores trees in one data file and finds them by object through two index files, one for objects
 * whose high part is 0 and one for the rest. Add writes a tree once and gives each object an entry
 * with the record's offset; Get follows an object's entries and unites the trees they name.
 * GetKept caches such answers, and opening, closing or adding empties that cache. ClFndSynDB owns
 * one such store and discards it when an open, or the close before it, fails.
 */
#include "engine/wordindex/fndsyn.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/winpath.h"

namespace {

const char* const kFileNames[] = {"SynDict.ind", "SynHier.ind", "Synonym.dat"};

}  // namespace

ClFndSyn::~ClFndSyn()
{
    CloseAll();
}

int ClFndSyn::OpenAll(LPCSTR folder, bool readOnly, bool create)
{
    ForgetKept();
    CloseAll();
    m_failed = false;
    ClFndSynFile* files[] = {&m_index[kDict], &m_index[kHier], &m_data};
    // The order of files must match kFileNames. One failure closes those already opened, so the
    // three are open together or not at all.
    for (int i = 0; i < 3; ++i) {
        std::string hostPath;
        const std::string path = std::string(folder ? folder : "") + "\\" + kFileNames[i];
        if (WinResolvePath(path.c_str(), &hostPath) != 0 || files[i]->Open(hostPath, readOnly, create) != 0) {
            CloseAll();
            return 0;
        }
    }
    // Only a read-only open checks that index entries point at record starts.
    if (readOnly && !EntriesNameRecords()) {
        CloseAll();
        return 0;
    }
    return 1;
}

// The binary search depends on RecordStarts giving the offsets in ascending order.
bool ClFndSyn::EntriesNameRecords()
{
    std::vector<DWORD> starts;
    if (!m_data.RecordStarts(&starts))
        return false;
    for (const ClFndSynIndex& index : m_index) {
        for (const ClFndSynIndex::Entry& entry : index.Entries()) {
            if (!std::binary_search(starts.begin(), starts.end(), entry.m_offset))
                return false;
        }
    }
    return true;
}

void ClFndSyn::CloseAll()
{
    (void)m_index[kDict].Close();
    (void)m_index[kHier].Close();
    (void)m_data.Close();
}

int ClFndSyn::Create(LPCSTR folder)
{
    return OpenAll(folder, false, true);
}

int ClFndSyn::Open(LPCSTR folder, bool readOnly)
{
    return OpenAll(folder, readOnly, false);
}

int ClFndSyn::Close()
{
    ForgetKept();
    m_failed = false;
    // Every file is closed, whichever fails.
    bool closed = true;
    for (auto& index : m_index)
        closed = index.Close() == 0 && closed;
    closed = m_data.Close() == 0 && closed;
    return closed ? 1 : 0;
}

// The tree is packed and the index for each object checked before the first write, so a refusal up
// to there changes no file and does not set m_failed. A failed write does set it, and further adds
// are refused until the store is closed or opened again.
int ClFndSyn::Add(const ClFndSynObj* objs, int count, const ClFndSynTree& tree)
{
    ForgetKept();
    std::vector<BYTE> packed;
    if (m_failed || !tree.Pack(&packed) || !m_data.IsOpen() || m_data.IsReadOnly())
        return 0;
    std::vector<ClFndSynIndex::Entry> entries[2];
    for (int i = 0; i < count; ++i) {
        ClFndSynIndex& index = m_index[objs[i].m_high ? kHier : kDict];
        if (!index.IsOpen() || index.IsReadOnly())
            return 0;
        entries[objs[i].m_high ? kHier : kDict].push_back({objs[i].m_low, 0});
    }
    DWORD offset = 0;
    if (m_data.Append(packed, &offset) != 0) {
        m_failed = true;
        return 0;
    }
    // The sizes before the append let both indexes be cut back, since the first may have taken its
    // entries when the second fails. The data record stays in its file.
    const size_t before[2] = {m_index[kDict].Count(), m_index[kHier].Count()};
    for (int which : {kDict, kHier}) {
        for (auto& entry : entries[which])
            entry.m_offset = offset;
        if (m_index[which].Append(entries[which]) != 0) {
            m_index[kDict].Truncate(before[kDict]);
            m_index[kHier].Truncate(before[kHier]);
            m_failed = true;
            return 0;
        }
    }
    return 1;
}

ClFndSynTree* ClFndSyn::Get(const ClFndSynObj& obj)
{
    bool whole = true;
    return Collect(obj, &whole);
}

// The result is a new tree that the caller owns, empty when the index is closed or has no entry. A
// record that cannot be read or unpacked is skipped and clears whole; the others still count.
ClFndSynTree* ClFndSyn::Collect(const ClFndSynObj& obj, bool* whole)
{
    auto* root = new ClFndSynTree;
    ClFndSynIndex& index = m_index[obj.m_high ? kHier : kDict];
    if (!index.IsOpen())
        return root;
    std::vector<BYTE> packed;
    for (DWORD offset : index.Find(obj.m_low)) {
        ClFndSynTree* tree = m_data.Read(offset, &packed) ? ClFndSynTree::UnPack(packed.data(), packed.size()) : nullptr;
        if (tree)
            *root |= tree;
        else
            *whole = false;
    }
    return root;
}

// High parts 1 and 5 with the same low part share one key, since both read the same index. The
// returned tree belongs to this object: it can go with the next call that clears the cache or
// replaces m_unkept, so callers must not delete it or hold on to it.
const ClFndSynTree* ClFndSyn::GetKept(const ClFndSynObj& obj)
{
    // Get reads one index or the other by whether the high part is 0.
    const uint64_t key = uint64_t{obj.m_high != 0} << 32 | obj.m_low;
    if (const auto kept = m_kept.find(key); kept != m_kept.end())
        return kept->second.get();
    bool whole = true;
    std::unique_ptr<ClFndSynTree> answer(Collect(obj, &whole));
    // An incomplete answer stays out of the cache, so the next request reads the files again.
    if (!whole) {
        m_unkept = std::move(answer);
        return m_unkept.get();
    }
    // A full cache is emptied whole, which also ends trees handed out earlier.
    if (m_kept.size() >= kMostKept)
        m_kept.clear();
    return m_kept.emplace(key, std::move(answer)).first->second.get();
}

void ClFndSyn::ForgetKept()
{
    m_kept.clear();
    m_unkept.reset();
}

int ClFndSynDB::Create(LPCSTR folder)
{
    if (!Prepare())
        return 0;
    if (!m_syn->Create(folder)) {
        m_syn.reset();
        return 0;
    }
    return 1;
}

int ClFndSynDB::Open(LPCSTR folder, bool readOnly)
{
    if (!Prepare())
        return 0;
    if (!m_syn->Open(folder, readOnly)) {
        m_syn.reset();
        return 0;
    }
    return 1;
}

// The closed object is kept for the next open; with none there is nothing to close and the answer
// is 1.
int ClFndSynDB::Close()
{
    return m_syn ? m_syn->Close() : 1;
}

// Leaves a closed store ready for use. If the old one fails to close it is discarded and this call
// fails, but the next starts with a new object.
bool ClFndSynDB::Prepare()
{
    if (!m_syn) {
        m_syn = std::make_unique<ClFndSyn>();
        return true;
    }
    if (!m_syn->Close()) {
        m_syn.reset();
        return false;
    }
    return true;
}
