/*
 * Takes documents in ascending order and turns them into the six index files, through sinks that
 * write either to memory or to disk. AddDocument appends each word's packed positions to the
 * coordinate file and keeps a posting with the block's offset; Spill moves the postings held to a
 * sorted run when the budget is reached. Finish writes the word texts, has Merge join the postings
 * with the sorted ids, and derives the two document indexes from the recorded block ends. All
 * steps share m_crdSize, which gives the offsets, and m_done, which bars further calls after
 * Finish or a failure.
 */
#include "tools/wordindexstream.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <queue>

#include "common/model/coordpack.h"
#include "engine/wordindex/morphfiles.h"
#include "platform/win/lebytes.h"
#include "platform/win/osenv.h"

// Where one of the six files goes, in order.
class ClWordIndexSink {
public:
    virtual ~ClWordIndexSink() = default;
    [[nodiscard]] virtual int Append(const void* data, size_t size) = 0;
    // Everything appended made durable.
    [[nodiscard]] virtual int Finish() = 0;
};

namespace {

// BuildVoc stores the length of a shared beginning in one byte, so a text must not pass 255 bytes.
constexpr size_t kMaxText = kVocWordBuffer - 1;
// A posting as a run stores it: high part (2 bytes), low part, offset.
constexpr size_t kRunRecord = 10;
// Postings read at a time from each run while merging, at the least.
constexpr size_t kLeastRunBuffer = 64;
// Used for each output file's buffer and for the one Spill writes its runs through.
constexpr size_t kFileBuffer = 256 * 1024;
constexpr size_t kLargestReserve = size_t{1} << 30;

// Appends straight into a vector it does not own, so the caller's ClWordIndexFiles must outlive
// the writer.
class ClMemorySink final : public ClWordIndexSink {
public:
    explicit ClMemorySink(std::vector<uint8_t>* bytes) : m_bytes(bytes) {}
    int Append(const void* data, size_t size) override
    {
        const auto* from = static_cast<const uint8_t*>(data);
        m_bytes->insert(m_bytes->end(), from, from + size);
        return 0;
    }
    int Finish() override { return 0; }

private:
    std::vector<uint8_t>* m_bytes;
};

// Gathers small appends into larger writes at a running offset. What is still in the buffer
// reaches the file only through Finish; the destructor does not write it.
class ClFileSink final : public ClWordIndexSink {
public:
    explicit ClFileSink(std::unique_ptr<ClOsFile> file) : m_file(std::move(file)) { m_buffer.reserve(kFileBuffer); }
    int Append(const void* data, size_t size) override
    {
        // Flushing before the buffer would overflow keeps it within the room reserved for it.
        if (m_buffer.size() + size > kFileBuffer) {
            if (const int err = Flush())
                return err;
        }
        // A block this large skips the buffer. The buffer is empty by now, either from before or
        // through the flush above, so the bytes still land in order.
        if (size >= kFileBuffer) {
            const int err = m_file->WriteAt(m_at, data, size);
            m_at += size;
            return err;
        }
        const auto* from = static_cast<const uint8_t*>(data);
        m_buffer.insert(m_buffer.end(), from, from + size);
        return 0;
    }
    int Finish() override
    {
        // The buffered rest has to be written before the sync, or the sync would not cover it.
        const int err = Flush();
        return err ? err : m_file->Sync();
    }

private:
    int Flush()
    {
        if (m_buffer.empty())
            return 0;
        const int err = m_file->WriteAt(m_at, m_buffer.data(), m_buffer.size());
        m_at += m_buffer.size();
        m_buffer.clear();
        return err;
    }

    std::unique_ptr<ClOsFile> m_file;
    std::vector<uint8_t> m_buffer;
    uint64_t m_at = 0;
};

using Posting = ClWordIndexWriter::Posting;

// Orders by id, then by offset. The id part has to agree with the order of ClWordIndexId, since
// Merge walks the postings and the sorted ids side by side; the offset part makes each word's list
// ascend.
bool PostingBefore(const Posting& a, const Posting& b)
{
    if (a.m_high != b.m_high)
        return a.m_high < b.m_high;
    if (a.m_low != b.m_low)
        return a.m_low < b.m_low;
    return a.m_offset < b.m_offset;
}

std::string IdText(const ClWordIndexId& id)
{
    return "(" + std::to_string(id.m_high) + ", " + std::to_string(id.m_low) + ")";
}

// Byte-wise, unsigned; equal texts: the literal word (high part 1) first,
// then by id.
bool VocBefore(const ClWordIndexWord& a, const ClWordIndexWord& b)
{
    const int c = std::memcmp(a.m_text.data(), b.m_text.data(), std::min(a.m_text.size(), b.m_text.size()));
    if (c != 0)
        return c < 0;
    // When one text begins the other, the shorter goes first: "ab" before "abc".
    if (a.m_text.size() != b.m_text.size())
        return a.m_text.size() < b.m_text.size();
    if (a.m_id.m_high != b.m_id.m_high)
        return a.m_id.m_high > b.m_id.m_high;
    return a.m_id.m_low < b.m_id.m_low;
}

// The text must not be empty, which SoundWords has made sure of. A one-byte text takes 0 as its
// second byte; no real second byte can be 0, as texts with a zero byte are refused. BuildVoc moves
// through the blocks only forwards, so it relies on the block number not falling along the order
// of VocBefore.
uint32_t BlockOf(const std::string& text)
{
    const auto first = static_cast<uint8_t>(text[0]);
    const auto second = text.size() > 1 ? static_cast<uint8_t>(text[1]) : uint8_t{0};
    return VocBlockOf(first, second);
}

// The word list checked: an empty text or one with a zero byte, longer than
// 255 bytes or with a high part above 255 is refused.
bool SoundWords(const std::vector<ClWordIndexWord>& words, std::string* why)
{
    // The first bad word ends the check, with its reason in why. The limit on the high part
    // matters because BuildVoc narrows it to one byte: 300 would be stored as 44.
    for (const ClWordIndexWord& w : words) {
        if (w.m_text.empty())
            *why = "empty word text for " + IdText(w.m_id);
        else if (w.m_text.size() > kMaxText)
            *why = "word text longer than 255 bytes for " + IdText(w.m_id);
        else if (w.m_text.find('\0') != std::string::npos)
            *why = "word text with a zero byte for " + IdText(w.m_id);
        else if (w.m_id.m_high > 0xFF)
            *why = "high part above 255 for " + IdText(w.m_id);
        else
            continue;
        return false;
    }
    return true;
}

// Sorts its own copy of the list, then writes each word as a header, the part of the text that
// differs from the word before it, and a zero byte. Block ends are counted from the end of the
// block table, not from the start of the file.
std::vector<uint8_t> BuildVoc(std::vector<ClWordIndexWord> words)
{
    std::sort(words.begin(), words.end(), VocBefore);
    words.erase(std::unique(words.begin(), words.end(),
                            [](const ClWordIndexWord& a, const ClWordIndexWord& b) {
                                return a.m_text == b.m_text && a.m_id == b.m_id;
                            }),
                words.end());

    std::vector<uint8_t> voc(kVocBlockTableSize + kVocFillerSize, 0);  // the filler: id (0, 0), shared 0, empty text
    uint32_t block = 0;
    const std::string* previous = nullptr;
    for (const ClWordIndexWord& w : words) {
        const uint32_t wordBlock = BlockOf(w.m_text);
        // Ends every block before the word's own; blocks without words get the same end as the one
        // before them. Forgetting the previous word makes the first entry of a block carry its
        // whole text, so a block can be read without the one before it.
        for (; block < wordBlock; ++block) {
            VocSetBlockEnd(voc.data(), block, static_cast<uint32_t>(voc.size() - kVocBlockTableSize));
            previous = nullptr;
        }
        size_t shared = 0;
        if (previous) {
            const size_t limit = std::min(previous->size(), w.m_text.size());
            // After "abcd", the word "abef" shares 2 bytes and stores only "ef". A text equal to
            // the one before it shares its whole length and stores nothing but the closing zero.
            while (shared < limit && (*previous)[shared] == w.m_text[shared])
                ++shared;
        }
        const size_t at = voc.size();
        // The extra byte is that closing zero, set by the fill value of resize.
        voc.resize(at + kVocEntryHeader + (w.m_text.size() - shared) + 1, 0);
        VocSetEntryHeader(voc.data() + at, static_cast<uint8_t>(w.m_id.m_high), w.m_id.m_low,
                          static_cast<uint8_t>(shared));
        std::memcpy(voc.data() + at + kVocEntryHeader, w.m_text.data() + shared, w.m_text.size() - shared);
        previous = &w.m_text;
    }
    // The blocks after the last word's, and that word's own, still need their ends; with an empty
    // word list this sets all of them, just past the filler.
    for (; block < kVocBlockCount; ++block)
        VocSetBlockEnd(voc.data(), block, static_cast<uint32_t>(voc.size() - kVocBlockTableSize));
    return voc;
}

// The postings of one sorted run, in order: held in memory, or read a
// buffer at a time from the runs' file.
class ClRunReader {
public:
    // Borrows the vector, which must stay unchanged while the reader is in use; Merge frees it
    // only after its loop.
    ClRunReader(const std::vector<Posting>* held) : m_held(held), m_end(held->size()) {}
    ClRunReader(ClOsFile* file, uint64_t first, uint64_t end, size_t buffer)
        : m_file(file), m_next(first), m_end(end), m_buffer(buffer)
    {
    }
    // False at the end; *err set on a read failure.
    bool Next(Posting* posting, int* err)
    {
        if (m_held) {
            if (m_next == m_end)
                return false;
            *posting = (*m_held)[m_next++];
            return true;
        }
        if (m_at == m_count) {
            if (m_next == m_end)
                return false;
            // The count is cut at the end of this run, because the next run's records follow
            // directly in the same file.
            m_count = static_cast<size_t>(std::min<uint64_t>(m_buffer.size() / kRunRecord, m_end - m_next));
            size_t done = 0;
            *err = m_file->ReadAt(m_next * kRunRecord, m_buffer.data(), m_count * kRunRecord, &done);
            // The run's length is known from Spill, so a short read means missing data and not a
            // normal end.
            if (*err == 0 && done != m_count * kRunRecord)
                *err = EIO;
            if (*err)
                return false;
            m_next += m_count;
            m_at = 0;
        }
        // Undoes the record layout of Spill: high part at byte 0, low part at 2, offset at 6. The
        // two must change together.
        const uint8_t* record = m_buffer.data() + m_at++ * kRunRecord;
        posting->m_high = LeLoad16(record);
        posting->m_low = LeLoad32(record + 2);
        posting->m_offset = LeLoad32(record + 6);
        return true;
    }

private:
    const std::vector<Posting>* m_held = nullptr;
    ClOsFile* m_file = nullptr;
    uint64_t m_next = 0;  // the next posting to read (file) or take (memory)
    uint64_t m_end = 0;
    std::vector<uint8_t> m_buffer = std::vector<uint8_t>(0);
    size_t m_count = 0;  // postings in the buffer
    size_t m_at = 0;     // the next of them
};

}  // namespace

ClWordIndexWriter::ClWordIndexWriter(ClWordIndexFiles* files) : m_files(files)
{
}

// The budget is raised to at least one posting. With a budget of 0 the test in AddDocument would
// hold even with nothing held, and documents without words would spill empty runs.
ClWordIndexWriter::ClWordIndexWriter(std::string folder, size_t budget)
    : m_folder(std::move(folder)), m_budget(std::max(budget, sizeof(Posting)))
{
    // Room for a whole run at once: growing by doubling could take twice
    // the budget. Untouched, the room costs nothing; past a gigabyte it is
    // not asked for, as the system might refuse that much at once.
    if (m_budget <= kLargestReserve)
        m_held.reserve(m_budget / sizeof(Posting) + 1);
}

// Removes the runs' file when the writer ends without a completed Finish. After a successful
// removal there the path is empty and nothing is left to do.
ClWordIndexWriter::~ClWordIndexWriter()
{
    if (!m_runsPath.empty())
        (void)ClOsEnv::Current().RemoveFile(m_runsPath);
}

size_t ClWordIndexWriter::HeldBytes() const
{
    return m_held.size() * sizeof(Posting);
}

// Takes the text by value, so Finish can pass *why as the text and why as the target at once.
int ClWordIndexWriter::Refuse(std::string text, std::string* why)
{
    m_done = true;
    *why = std::move(text);
    return EINVAL;
}

// Called by the first AddDocument, or by Finish when there was no document. The order of both
// lists here fixes what m_out[0] to m_out[5] mean in the rest of the code: voc, di1, di2, wrd,
// dls, crd.
int ClWordIndexWriter::Open(std::string* why)
{
    m_opened = true;
    if (m_files) {
        *m_files = {};
        std::vector<uint8_t>* bytes[] = {&m_files->m_voc, &m_files->m_di1, &m_files->m_di2,
                                         &m_files->m_wrd, &m_files->m_dls, &m_files->m_crd};
        for (size_t i = 0; i < 6; ++i)
            m_out[i] = std::make_unique<ClMemorySink>(bytes[i]);
        return 0;
    }
    const char* const names[] = {kMorphVocName, kMorphDi1Name, kMorphDi2Name,
                                 kMorphWrdName, kMorphDlsName, kMorphCrdName};
    for (size_t i = 0; i < 6; ++i) {
        const std::string path = m_folder + "/" + names[i];
        std::unique_ptr<ClOsFile> file;
        if (const int err = ClOsEnv::Current().OpenFile(path, kOsOpenWrite | kOsOpenCreate | kOsOpenTruncate, &file)) {
            m_done = true;
            *why = "cannot write " + path + ": " + std::strerror(err);
            return err;
        }
        m_out[i] = std::make_unique<ClFileSink>(std::move(file));
    }
    return 0;
}

// Appends the document's blocks in id order and records where they end. The order of documents is
// checked only against the last one, which is enough because each earlier one passed the same
// check.
int ClWordIndexWriter::AddDocument(const ClWordIndexDocument& document, std::string* why)
{
    if (m_done)
        return Refuse("the word index was already finished or failed", why);
    if (!m_opened) {
        if (const int err = Open(why))
            return err;
    }
    if (!m_documents.empty()) {
        const Document& last = m_documents.back();
        const auto before = std::pair(last.m_document, last.m_field);
        const auto now = std::pair(document.m_document, document.m_field);
        if (now == before)
            return Refuse("document " + std::to_string(document.m_document) + " field " +
                              std::to_string(document.m_field) + " listed twice",
                          why);
        if (now < before)
            return Refuse("document " + std::to_string(document.m_document) + " field " +
                              std::to_string(document.m_field) + " comes after a later one",
                          why);
    }
    // Each word once, in id order, with its positions ascending and
    // distinct. The compiler gives them so: then they are taken as they are.
    const auto& given = document.m_words;
    // Looks for a neighbour pair that does not strictly ascend, so a repeated id counts as
    // unordered too.
    const bool ordered = std::adjacent_find(given.begin(), given.end(), [](const auto& a, const auto& b) {
                             return !(a.m_id < b.m_id);
                         }) == given.end();
    std::vector<ClWordIndexOccurrence> merged;
    if (!ordered) {
        // The map sorts the ids and joins the lists of a repeated one: (0,5):{9}, (0,2):{1},
        // (0,5):{3} becomes (0,2):{1}, (0,5):{9,3}. The loop below then sorts {9,3}.
        std::map<ClWordIndexId, std::vector<uint32_t>> byId;
        for (const ClWordIndexOccurrence& o : given)
            byId[o.m_id].insert(byId[o.m_id].end(), o.m_positions.begin(), o.m_positions.end());
        for (auto& [id, positions] : byId)
            merged.push_back({id, std::move(positions)});
    }
    ClWordIndexSink& crd = *m_out[5];
    std::vector<uint32_t> sorted;
    for (const ClWordIndexOccurrence& o : ordered ? given : merged) {
        const ClWordIndexId& id = o.m_id;
        const std::vector<uint32_t>* take = &o.m_positions;
        // Equal neighbours count as disorder as well, so {4,4,2} is copied, sorted and reduced to
        // {2,4}; a list already strictly ascending is used without a copy.
        if (std::adjacent_find(take->begin(), take->end(), std::greater_equal<uint32_t>()) != take->end()) {
            sorted = *take;
            std::sort(sorted.begin(), sorted.end());
            sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
            take = &sorted;
        }
        const std::vector<uint32_t>& positions = *take;
        if (positions.empty())
            continue;
        BYTE* packed = nullptr;
        const DWORD size = CoordPack2(static_cast<DWORD>(positions.size()), positions.data(), &packed);
        if (!packed) {
            m_done = true;
            *why = "no memory for a coordinate block";
            return ENOMEM;
        }
        // Postings and document ends store offsets in 32 bits. m_crdSize has 64, so the sum itself
        // does not wrap before the test. The packed block has to be freed on this path too.
        if (m_crdSize + size > 0xFFFFFFFFu) {
            std::free(packed);
            m_done = true;
            *why = "coordinate blocks larger than 4 GiB";
            return EFBIG;
        }
        const int err = crd.Append(packed, size);
        std::free(packed);
        if (err) {
            m_done = true;
            *why = std::string("cannot write ") + kMorphCrdName + ": " + std::strerror(err);
            return err;
        }
        // The posting needs the start of the block, so it is taken before m_crdSize grows. The
        // values follow the member order of Posting: low, offset, high.
        m_held.push_back({id.m_low, static_cast<uint32_t>(m_crdSize), id.m_high});
        m_crdSize += size;
    }
    // A document without any block is recorded as well, with the same end as the one before it.
    m_documents.push_back({document.m_field, document.m_document, static_cast<uint32_t>(m_crdSize)});
    // Tested after the whole document, so a run holds complete documents. The memory form has a
    // budget of SIZE_MAX and keeps its postings in memory.
    return HeldBytes() >= m_budget ? Spill(why) : 0;
}

// Appends the held postings as one sorted run to the runs' file, which the first call creates, and
// leaves m_held empty for the next.
int ClWordIndexWriter::Spill(std::string* why)
{
    ClOsEnv& env = ClOsEnv::Current();
    int err = 0;
    if (!m_runs) {
        err = env.MakeTempFile(m_folder, ".postings-", "", &m_runsPath);
        if (!err)
            err = env.OpenFile(m_runsPath, kOsOpenRead | kOsOpenWrite, &m_runs);
    }
    std::sort(m_held.begin(), m_held.end(), PostingBefore);
    // Written a buffer at a time, so the run takes no second copy.
    std::vector<uint8_t> bytes;
    bytes.reserve(kFileBuffer);
    uint64_t at = m_runsEnd * kRunRecord;
    for (size_t i = 0; !err && i < m_held.size(); ++i) {
        uint8_t record[kRunRecord];
        LeStore16(record, m_held[i].m_high);
        LeStore32(record + 2, m_held[i].m_low);
        LeStore32(record + 6, m_held[i].m_offset);
        bytes.insert(bytes.end(), record, record + kRunRecord);
        // Writes when another record would not fit, and at the last one: 262144 bytes take 26214
        // records of 10 bytes, so a full write has 262140 bytes.
        if (bytes.size() + kRunRecord > kFileBuffer || i + 1 == m_held.size()) {
            err = m_runs->WriteAt(at, bytes.data(), bytes.size());
            at += bytes.size();
            bytes.clear();
        }
    }
    if (err) {
        m_done = true;
        *why = "cannot write the postings' runs in " + m_folder + ": " + std::strerror(err);
        return err;
    }
    // Noted only once the run is written. Runs of 100 and 40 postings give the starts 0 and 100
    // and the end 140. Clearing m_held keeps its memory for the next run.
    m_runStarts.push_back(m_runsEnd);
    m_runsEnd += m_held.size();
    m_held.clear();
    return 0;
}

// Joins the sorted runs into one ascending stream and walks ids beside it, writing each word's
// offsets to the dls file and its entry to the wrd table. ids must be sorted and without repeats.
int ClWordIndexWriter::Merge(const std::vector<ClWordIndexId>& ids, std::string* why)
{
    std::vector<ClRunReader> readers;
    if (m_runStarts.empty()) {
        std::sort(m_held.begin(), m_held.end(), PostingBefore);
        readers.emplace_back(&m_held);
    } else {
        // Every run from the file, the last one too, so that the read
        // buffers take the memory the held postings had.
        if (!m_held.empty()) {
            if (const int err = Spill(why))
                return err;
        }
        // The swap gives the memory back, which clear would not do.
        std::vector<Posting>().swap(m_held);
        const size_t runs = m_runStarts.size();
        // The budget is shared out evenly: 1,000,000 bytes over 4 runs give each 25,000 postings,
        // a buffer of 250,000 bytes. With very many runs the lower limit takes over.
        const size_t buffer = std::max(kLeastRunBuffer, m_budget / kRunRecord / runs) * kRunRecord;
        for (size_t i = 0; i < runs; ++i)
            readers.emplace_back(m_runs.get(), m_runStarts[i], i + 1 < runs ? m_runStarts[i + 1] : m_runsEnd, buffer);
    }

    struct Head {
        Posting m_posting;
        size_t m_reader;
    };
    // A priority_queue keeps its greatest element on top, so the comparison is turned round to
    // bring up the smallest posting.
    const auto after = [](const Head& a, const Head& b) { return PostingBefore(b.m_posting, a.m_posting); };
    std::priority_queue<Head, std::vector<Head>, decltype(after)> heads(after);
    int err = 0;
    for (size_t i = 0; i < readers.size(); ++i) {
        Head head{{}, i};
        if (readers[i].Next(&head.m_posting, &err))
            heads.push(head);
    }

    std::vector<uint8_t> wrd(kWrdHeader + kWrdEntrySize * ids.size(), 0);
    ClWordIndexSink& dls = *m_out[4];
    uint32_t dlsSize = 0;
    uint32_t lexemes = 0;
    size_t word = 0;
    uint32_t count = 0;
    // Closes the list of ids[word] and moves on to the next id.
    const auto closeWord = [&] {
        // The list has just been written, so it starts 4 bytes per posting before the current end:
        // 3 postings and a dlsSize of 20 give the start 8. A word without postings gets the count
        // 0.
        const ClWordIndexId& id = ids[word];
        WrdSetEntry(wrd.data(), word, id.m_high, id.m_low, dlsSize - 4 * count, count);
        if (id.m_high == 0)
            ++lexemes;
        ++word;
        count = 0;
    };
    while (!err && !heads.empty()) {
        Head head = heads.top();
        heads.pop();
        const Posting& p = head.m_posting;
        const ClWordIndexId id{p.m_high, p.m_low};
        // Closes the ids below this posting's. The word whose postings are arriving stays open
        // until a greater id shows up or the postings end.
        while (word < ids.size() && ids[word] < id)
            closeWord();
        if (word == ids.size() || ids[word] != id) {
            // Finds the document for the message: the first whose end lies beyond the offset. With
            // ends 10, 10 and 25, offset 10 belongs to the third; the second has no blocks.
            const auto in = std::upper_bound(m_documents.begin(), m_documents.end(), p.m_offset,
                                             [](uint32_t offset, const Document& d) { return offset < d.m_end; });
            const uint32_t document = in == m_documents.end() ? 0 : in->m_document;
            return Refuse("word " + IdText(id) + " of document " + std::to_string(document) +
                              " is not in the word list",
                          why);
        }
        uint8_t offset[4];
        LeStore32(offset, p.m_offset);
        err = dls.Append(offset, sizeof offset);
        dlsSize += 4;
        ++count;
        // Refills from the run the posting came from, so the heap holds at most one posting of
        // each run.
        if (!err && readers[head.m_reader].Next(&head.m_posting, &err))
            heads.push(head);
    }
    if (err) {
        m_done = true;
        *why = std::string("cannot merge the postings into ") + kMorphDlsName + ": " + std::strerror(err);
        return err;
    }
    // Closes the last word that had postings and any ids after it.
    while (word < ids.size())
        closeWord();
    std::vector<Posting>().swap(m_held);
    WrdSetHeader(wrd.data(), lexemes, static_cast<uint32_t>(ids.size() - lexemes));
    return m_out[3]->Append(wrd.data(), wrd.size());
}

int ClWordIndexWriter::Finish(const std::vector<ClWordIndexWord>& words, std::string* why)
{
    if (m_done)
        return Refuse("the word index was already finished or failed", why);
    // Checked before Open, so that without any document a bad word list leaves existing files
    // untouched.
    if (!SoundWords(words, why))
        return Refuse(*why, why);
    // Cleared because the end of Finish takes an empty why to mean that no reason has been given
    // yet.
    why->clear();
    if (!m_opened) {
        if (const int err = Open(why))
            return err;
    }
    m_done = true;
    const std::vector<uint8_t> voc = BuildVoc(words);
    int err = m_out[0]->Append(voc.data(), voc.size());

    std::vector<ClWordIndexId> ids;
    ids.reserve(words.size());
    for (const ClWordIndexWord& w : words)
        ids.push_back(w.m_id);
    // Several texts may share an id; the wrd table gets one entry for it, while the voc file keeps
    // every text.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (!err) {
        if (const int merged = Merge(ids, why))
            return merged;
    }

    std::vector<uint8_t> di1(m_documents.size() * kDi1EntrySize, 0);
    for (size_t i = 0; i < m_documents.size(); ++i)
        Di1SetEntry(di1.data(), i, m_documents[i].m_field, m_documents[i].m_document, m_documents[i].m_end);
    // The coarse index: for each range of 2^shift offsets the first
    // document whose blocks end beyond the range's start.
    uint16_t shift = 0;
    // The smallest shift at which m_crdSize >> shift is no more than the number of documents: 1000
    // bytes and 10 documents give 7, as 1000 >> 6 is 15 and 1000 >> 7 is 7. Without documents, 1
    // stands in for their number.
    while (shift < 31 && (m_crdSize >> shift) > std::max<uint64_t>(m_documents.size(), 1))
        ++shift;
    // Rounded up so that a partly filled last range counts: 1000 bytes at shift 7 make 8 ranges.
    const uint64_t ranges = (m_crdSize + (uint64_t{1} << shift) - 1) >> shift;
    std::vector<uint8_t> di2(kDi2Header + 4 * (ranges + 1), 0);
    Di2SetHeader(di2.data(), shift);
    size_t first = 0;
    // One entry more than there are ranges; the last holds the number of documents. For ends 100,
    // 128 and 300 at shift 7 the entries are 0, 2, 2, 3. As the range starts only grow, first
    // never has to go back.
    for (uint64_t k = 0; k <= ranges; ++k) {
        while (first < m_documents.size() && m_documents[first].m_end <= (k << shift))
            ++first;
        Di2SetIndex(di2.data(), k, static_cast<uint32_t>(first));
    }
    if (!err)
        err = m_out[1]->Append(di1.data(), di1.size());
    if (!err)
        err = m_out[2]->Append(di2.data(), di2.size());
    const char* const names[] = {kMorphVocName, kMorphDi1Name, kMorphDi2Name,
                                 kMorphWrdName, kMorphDlsName, kMorphCrdName};
    for (size_t i = 0; !err && i < 6; ++i) {
        err = m_out[i]->Finish();
        if (err)
            *why = "cannot write " + m_folder + "/" + names[i] + ": " + std::strerror(err);
    }
    if (err && why->empty())
        *why = "cannot write the word index in " + m_folder + ": " + std::strerror(err);
    m_runs.reset();
    // The path is forgotten only if the removal worked; otherwise the destructor tries again.
    if (!m_runsPath.empty() && ClOsEnv::Current().RemoveFile(m_runsPath) == 0)
        m_runsPath.clear();
    return err;
}
