/*
 * Checks that the six Morph files of a word index agree with one another. The files are loaded
 * whole; the word table and the document table are checked first and leave behind the ids, list
 * positions and counts that the later passes use. Each word's block offsets are then followed
 * through the coarse index to a document and the blocks unpacked, but only if nothing was wrong so
 * far, since those reads trust the earlier bounds. Last, the vocabulary is decoded and its ids are
 * looked up among those of the word table.
 */
#include "tools/checkwordindex.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

#include "common/model/coordpack.h"
#include "engine/wordindex/morphfiles.h"
#include "platform/win/osenv.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Id = std::pair<uint16_t, uint32_t>;

// A file read whole; false when it is missing or unreadable.
bool ReadWhole(const std::string& path, Bytes* bytes)
{
    std::unique_ptr<ClOsFile> file;
    uint64_t size = 0;
    if (ClOsEnv::Current().OpenFile(path, kOsOpenRead, &file) != 0 || file->GetSize(&size) != 0)
        return false;
    bytes->resize(static_cast<size_t>(size));
    size_t done = 0;
    // An empty file counts as read, with no bytes; a read that returns fewer bytes than the size
    // is a failure.
    return bytes->empty() || (file->ReadAt(0, bytes->data(), bytes->size(), &done) == 0 && done == bytes->size());
}

// Good for one Run: m_sound is not set back and the id and list vectors only grow. The problem
// list belongs to the caller.
class ClWordIndexCheck {
public:
    ClWordIndexCheck(const std::string& folder, std::vector<std::string>* problems)
        : m_folder(folder), m_problems(problems)
    {
    }

    bool Run()
    {
        const std::pair<const char*, Bytes*> files[] = {{kMorphVocName, &m_voc}, {kMorphDi1Name, &m_di1},
                                                         {kMorphDi2Name, &m_di2}, {kMorphWrdName, &m_wrd},
                                                         {kMorphDlsName, &m_dls}, {kMorphCrdName, &m_crd}};
        for (const auto& [name, bytes] : files) {
            if (!ReadWhole(m_folder + "/" + name, bytes))
                Problem(name, "missing or unreadable");
        }
        // Waits until the six files have been tried, so each missing one gets its line. The test
        // is on the caller's list, so the passes below run only if that list is empty here.
        if (!m_problems->empty())
            return false;
        // The order matters: CheckDi2 compares with the entry count from CheckDi1, CheckLists uses
        // the results of the three before it, and CheckVoc needs the ids from CheckWrd.
        CheckWrd();
        CheckDi1();
        CheckDi2();
        CheckLists();
        CheckVoc();
        return m_sound;
    }

private:
    void Problem(const char* file, const std::string& what)
    {
        m_problems->push_back(m_folder + "/" + file + ": " + what);
        m_sound = false;
    }

    void CheckWrd()
    {
        if (m_wrd.size() < kWrdHeader) {
            Problem(kMorphWrdName, "shorter than its counts");
            return;
        }
        // Added in 64 bits so that large counts cannot wrap around to a matching size. On a
        // mismatch no entry is read, as it could lie beyond the buffer.
        const uint64_t count = uint64_t{WrdFirstCount(m_wrd.data())} + WrdSecondCount(m_wrd.data());
        if (kWrdHeader + kWrdEntrySize * count != m_wrd.size()) {
            Problem(kMorphWrdName, "size does not match its counts");
            return;
        }
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* e = WrdEntry(m_wrd.data(), i);
            const Id id{WrdEntryHigh(e), WrdEntryLow(e)};
            // Pairs compare by the high part first, so (1, 5) may follow (0, 900). An equal id is
            // reported too.
            if (i > 0 && !(m_ids.back() < id))
                Problem(kMorphWrdName, "entry " + std::to_string(i) + " not above the one before");
            // A list at offset 100 with 3 offsets of 4 bytes needs Morph.dls to hold at least 112
            // bytes.
            const bool inside = uint64_t{WrdEntryList(e)} + 4 * uint64_t{WrdEntryCount(e)} <= m_dls.size();
            if (!inside)
                Problem(kMorphWrdName, "entry " + std::to_string(i) + ": list outside Morph.dls");
            // A bad list is kept with count 0, so that m_lists and m_ids stay parallel.
            m_lists.push_back({WrdEntryList(e), inside ? WrdEntryCount(e) : 0});
            m_ids.push_back(id);
        }
    }

    void CheckDi1()
    {
        if (m_di1.size() % kDi1EntrySize != 0)
            Problem(kMorphDi1Name, "not whole entries");
        // A partial entry at the end is dropped by the division, so the loop reads whole entries.
        m_documents = m_di1.size() / kDi1EntrySize;
        for (size_t i = 0; i < m_documents; ++i) {
            const auto key = std::pair(Di1Document(m_di1.data(), i), Di1Field(m_di1.data(), i));
            if (i > 0 && !(std::pair(Di1Document(m_di1.data(), i - 1), Di1Field(m_di1.data(), i - 1)) < key))
                Problem(kMorphDi1Name, "entry " + std::to_string(i) + " not above the one before");
            if (Start(i) > Di1End(m_di1.data(), i) || Di1End(m_di1.data(), i) > m_crd.size())
                Problem(kMorphDi1Name, "entry " + std::to_string(i) + ": blocks outside Morph.crd");
        }
    }

    // Entries store just their end; the start is the end of the one before. Ends 40, 40 and 95
    // mean bytes 0 to 39, nothing, and 40 to 94.
    uint32_t Start(size_t i) const { return i == 0 ? 0 : Di1End(m_di1.data(), i - 1); }

    void CheckDi2()
    {
        if (m_di2.size() < kDi2Header || Di2Shift(m_di2.data()) >= kDi2ShiftLimit) {
            Problem(kMorphDi2Name, "no header or a shift of 32 or more");
            return;
        }
        m_shift = Di2Shift(m_di2.data());
        m_di2Count = (m_di2.size() - kDi2Header) / 4;
        // DocumentOf reads the index of a block's section and the next one. With 1000 bytes and
        // shift 8 the last section is 999 >> 8 = 3, so indexes 0 to 4 are needed, 5 in all. An
        // empty Morph.crd needs none, and size - 1 would wrap there.
        if (!m_crd.empty() && ((m_crd.size() - 1) >> m_shift) + 2 > m_di2Count)
            Problem(kMorphDi2Name, "index array does not cover Morph.crd");
        for (size_t k = 0; k < m_di2Count; ++k) {
            // An index equal to m_documents is allowed, one past the last entry; DocumentOf tests
            // for it before it reads.
            if (Di2Index(m_di2.data(), k) > m_documents || (k > 0 && Di2Index(m_di2.data(), k) < Di2Index(m_di2.data(), k - 1)))
                Problem(kMorphDi2Name, "index " + std::to_string(k) + " outside Morph.di1 or descending");
        }
    }

    // The document holding block offset x: the reader's search through the
    // coarse index must reach it. SIZE_MAX when it does not.
    size_t DocumentOf(uint32_t x) const
    {
        const size_t k = x >> m_shift;
        if (x >= m_crd.size() || k + 1 >= m_di2Count)
            return SIZE_MAX;
        // The search runs from this section's index up to and including the next section's. With
        // shift 8, offset 600 lies in section 2 and is sought between indexes 2 and 3.
        size_t i = Di2Index(m_di2.data(), k);
        const size_t last = Di2Index(m_di2.data(), k + 1);
        while (i <= last && i < m_documents && x >= Di1End(m_di1.data(), i))
            ++i;
        // The last test catches a coarse index that starts too late: the entry found then begins
        // beyond x.
        if (i > last || i >= m_documents || x < Start(i))
            return SIZE_MAX;
        return i;
    }

    void CheckLists()
    {
        if (!m_sound)
            return;
        // One buffer is handed to each unpack call and freed once after the loops, so an early
        // return in between would leak it.
        DWORD* buffer = nullptr;
        DWORD capacity = 0;
        for (size_t w = 0; w < m_lists.size(); ++w) {
            const std::string where = "word " + std::to_string(m_ids[w].first) + "," + std::to_string(m_ids[w].second);
            for (uint32_t j = 0; j < m_lists[w].second; ++j) {
                const uint32_t x = DlsOffset(m_dls.data(), m_lists[w].first, j);
                // Equal offsets are reported too, so a word may list a block once.
                if (j > 0 && x <= DlsOffset(m_dls.data(), m_lists[w].first, j - 1))
                    Problem(kMorphDlsName, where + ": offsets not ascending");
                const size_t doc = DocumentOf(x);
                if (doc == SIZE_MAX) {
                    Problem(kMorphDi2Name, where + ": block " + std::to_string(x) + " not found through the index");
                    continue;
                }
                DWORD consumed = 0;
                // The length given ends at the document's own end, so a block cannot run on into
                // the next document. DocumentOf ensures x lies below that end.
                const DWORD n = CoordUnpack2(m_crd.data() + x, Di1End(m_di1.data(), doc) - x, &buffer, &capacity,
                                             &consumed);
                // No values at all is a failure; a single value passes, and equal neighbours do
                // not.
                bool ascending = n > 0;
                for (DWORD p = 1; p < n && ascending; ++p)
                    ascending = buffer[p - 1] < buffer[p];
                if (!ascending)
                    Problem(kMorphCrdName, where + ": block " + std::to_string(x) + " empty, cut or not ascending");
            }
        }
        std::free(buffer);
    }

    void CheckVoc()
    {
        if (m_voc.size() < kVocBlockTableSize) {
            Problem(kMorphVocName, "shorter than the block table");
            return;
        }
        // Block ends and entry offsets count from here, after the block table.
        const uint8_t* data = m_voc.data() + kVocBlockTableSize;
        const size_t size = m_voc.size() - kVocBlockTableSize;
        // The filler has a zero id and an empty word. The size test comes first so that a short
        // file is not read past its end.
        if (size < kVocFillerSize || VocEntryHigh(data) != 0 || VocEntryLow(data) != 0 || data[kVocEntryHeader] != 0)
            Problem(kMorphVocName, "no filler entry at offset 0");
        const std::set<Id> ids(m_ids.begin(), m_ids.end());
        std::string previous;
        uint32_t start = 0;
        for (uint32_t k = 0; k < kVocBlockCount; ++k) {
            const uint32_t end = VocBlockEnd(m_voc.data(), k);
            if (end < start || end > size) {
                Problem(kMorphVocName, "block " + std::to_string(k) + " ends outside the word data");
                return;
            }
            // Starts empty in each block, so a block's first entry cannot share a prefix and
            // blocks decode on their own. `previous` lives outside the loop, so word order is
            // checked across blocks too.
            std::string word;
            for (uint32_t at = start; at < end;) {
                const std::string where = "block " + std::to_string(k) + " offset " + std::to_string(at);
                const uint8_t* e = data + at;
                // The search for the closing zero stays inside the block. The test before it keeps
                // the unsigned subtraction from wrapping and makes sure the header is whole before
                // it is decoded.
                const void* zero = end - at > kVocEntryHeader
                                       ? std::memchr(e + kVocEntryHeader, 0, end - at - kVocEntryHeader)
                                       : nullptr;
                if (!zero || VocEntryShared(e) > word.size()) {
                    Problem(kMorphVocName, where + ": entry not decodable");
                    return;
                }
                const size_t rest = static_cast<const uint8_t*>(zero) - (e + kVocEntryHeader);
                // Keeps the shared prefix of the word before and adds the rest: after "house", a
                // shared count of 4 and the rest "ing" give "housing".
                word.resize(VocEntryShared(e));
                word.append(reinterpret_cast<const char*>(e + kVocEntryHeader), rest);
                // The block follows from the first two bytes, with 0 for a missing second one. The
                // casts keep bytes of 128 and above from turning negative where char is signed.
                const uint32_t block = word.empty() ? 0
                                                    : VocBlockOf(static_cast<uint8_t>(word[0]),
                                                                 word.size() > 1 ? static_cast<uint8_t>(word[1]) : 0);
                if (word.size() >= kVocWordBuffer)
                    Problem(kMorphVocName, where + ": word of 256 bytes or more");
                else if (block != k)
                    Problem(kMorphVocName, where + ": word in the wrong block");
                else if (at > 0 && word < previous)
                    Problem(kMorphVocName, where + ": word out of order");
                // The filler at offset 0 is exempt, as its zero id need not be in Morph.wrd.
                if (at > 0 && !ids.count({VocEntryHigh(e), VocEntryLow(e)}))
                    Problem(kMorphVocName, where + ": id not in Morph.wrd");
                previous = word;
                // Steps over the header, the rest and its closing zero, which was found before
                // `end`, so `at` cannot pass it.
                at += static_cast<uint32_t>(kVocEntryHeader + rest + 1);
            }
            start = end;
        }
        // Each block starts where the one before ended, so the last end must be the size of the
        // word data.
        if (start != size)
            Problem(kMorphVocName, "bytes after the last block");
    }

    std::string m_folder;
    std::vector<std::string>* m_problems;
    bool m_sound = true;
    Bytes m_voc, m_di1, m_di2, m_wrd, m_dls, m_crd;
    std::vector<Id> m_ids;
    std::vector<std::pair<uint32_t, uint32_t>> m_lists;  // per word: dls offset, count
    // Counts Morph.di1 entries, one per document and field pair, so a document with two fields
    // counts twice.
    size_t m_documents = 0;
    uint16_t m_shift = 0;
    // Stays 0 when the header is refused.
    size_t m_di2Count = 0;
};

}  // namespace

bool ClCheckWordIndex(const std::string& folder, std::vector<std::string>* problems)
{
    return ClWordIndexCheck(folder, problems).Run();
}
