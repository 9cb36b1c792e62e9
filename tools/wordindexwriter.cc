#include "tools/wordindexwriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "common/model/coordpack.h"
#include "engine/morphfiles.h"
#include "platform/win/osenv.h"

namespace {

constexpr size_t kMaxText = kVocWordBuffer - 1;

int Refuse(std::string* why, std::string text)
{
    *why = std::move(text);
    return EINVAL;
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
    if (a.m_text.size() != b.m_text.size())
        return a.m_text.size() < b.m_text.size();
    if (a.m_id.m_high != b.m_id.m_high)
        return a.m_id.m_high > b.m_id.m_high;
    return a.m_id.m_low < b.m_id.m_low;
}

uint32_t BlockOf(const std::string& text)
{
    const auto first = static_cast<uint8_t>(text[0]);
    const auto second = text.size() > 1 ? static_cast<uint8_t>(text[1]) : uint8_t{0};
    return VocBlockOf(first, second);
}

int BuildVoc(std::vector<ClWordIndexWord> words, std::vector<uint8_t>* voc, std::string* why)
{
    for (const ClWordIndexWord& w : words) {
        if (w.m_text.empty())
            return Refuse(why, "empty word text for " + IdText(w.m_id));
        if (w.m_text.size() > kMaxText)
            return Refuse(why, "word text longer than 255 bytes for " + IdText(w.m_id));
        if (w.m_text.find('\0') != std::string::npos)
            return Refuse(why, "word text with a zero byte for " + IdText(w.m_id));
        if (w.m_id.m_high > 0xFF)
            return Refuse(why, "high part above 255 for " + IdText(w.m_id));
    }
    std::sort(words.begin(), words.end(), VocBefore);
    words.erase(std::unique(words.begin(), words.end(),
                            [](const ClWordIndexWord& a, const ClWordIndexWord& b) {
                                return a.m_text == b.m_text && a.m_id == b.m_id;
                            }),
                words.end());

    voc->assign(kVocBlockTableSize + kVocFillerSize, 0);  // the filler: id (0, 0), shared 0, empty text
    uint32_t block = 0;
    const std::string* previous = nullptr;
    for (const ClWordIndexWord& w : words) {
        const uint32_t wordBlock = BlockOf(w.m_text);
        for (; block < wordBlock; ++block) {
            VocSetBlockEnd(voc->data(), block, static_cast<uint32_t>(voc->size() - kVocBlockTableSize));
            previous = nullptr;
        }
        size_t shared = 0;
        if (previous) {
            const size_t limit = std::min(previous->size(), w.m_text.size());
            while (shared < limit && (*previous)[shared] == w.m_text[shared])
                ++shared;
        }
        const size_t at = voc->size();
        voc->resize(at + kVocEntryHeader + (w.m_text.size() - shared) + 1, 0);
        VocSetEntryHeader(voc->data() + at, static_cast<uint8_t>(w.m_id.m_high), w.m_id.m_low,
                          static_cast<uint8_t>(shared));
        std::memcpy(voc->data() + at + kVocEntryHeader, w.m_text.data() + shared, w.m_text.size() - shared);
        previous = &w.m_text;
    }
    for (; block < kVocBlockCount; ++block)
        VocSetBlockEnd(voc->data(), block, static_cast<uint32_t>(voc->size() - kVocBlockTableSize));
    return 0;
}

}  // namespace

int WordIndexBuild(const ClWordIndexSource& source, ClWordIndexFiles* files, std::string* why)
{
    *files = {};
    if (int err = BuildVoc(source.m_words, &files->m_voc, why))
        return err;

    // The word ids, each with its documents' block offsets.
    std::map<ClWordIndexId, std::vector<uint32_t>> lists;
    for (const ClWordIndexWord& w : source.m_words)
        lists[w.m_id];

    std::vector<const ClWordIndexDocument*> documents;
    for (const ClWordIndexDocument& d : source.m_documents)
        documents.push_back(&d);
    std::sort(documents.begin(), documents.end(), [](const ClWordIndexDocument* a, const ClWordIndexDocument* b) {
        return std::pair(a->m_document, a->m_field) < std::pair(b->m_document, b->m_field);
    });

    files->m_di1.assign(documents.size() * kDi1EntrySize, 0);
    for (size_t i = 0; i < documents.size(); ++i) {
        const ClWordIndexDocument& d = *documents[i];
        if (i > 0 && d.m_document == documents[i - 1]->m_document && d.m_field == documents[i - 1]->m_field)
            return Refuse(why, "document " + std::to_string(d.m_document) + " field " + std::to_string(d.m_field) +
                                   " listed twice");
        std::map<ClWordIndexId, std::vector<uint32_t>> words;
        for (const ClWordIndexOccurrence& o : d.m_words) {
            if (!lists.count(o.m_id))
                return Refuse(why, "word " + IdText(o.m_id) + " of document " + std::to_string(d.m_document) +
                                       " is not in the word list");
            words[o.m_id].insert(words[o.m_id].end(), o.m_positions.begin(), o.m_positions.end());
        }
        for (auto& [id, positions] : words) {
            std::sort(positions.begin(), positions.end());
            positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
            if (positions.empty())
                continue;
            BYTE* packed = nullptr;
            const DWORD size = CoordPack2(static_cast<DWORD>(positions.size()), positions.data(), &packed);
            if (!packed)
                return ENOMEM;
            if (files->m_crd.size() + size > 0xFFFFFFFFu) {
                std::free(packed);
                *why = "coordinate blocks larger than 4 GiB";
                return EFBIG;
            }
            lists[id].push_back(static_cast<uint32_t>(files->m_crd.size()));
            files->m_crd.insert(files->m_crd.end(), packed, packed + size);
            std::free(packed);
        }
        Di1SetEntry(files->m_di1.data(), i, d.m_field, d.m_document, static_cast<uint32_t>(files->m_crd.size()));
    }

    // The coarse index: for each range of 2^shift offsets the first
    // document whose blocks end beyond the range's start.
    const uint64_t crdSize = files->m_crd.size();
    uint16_t shift = 0;
    while (shift < 31 && (crdSize >> shift) > std::max<uint64_t>(documents.size(), 1))
        ++shift;
    const uint64_t ranges = (crdSize + (uint64_t{1} << shift) - 1) >> shift;
    files->m_di2.assign(kDi2Header + 4 * (ranges + 1), 0);
    Di2SetHeader(files->m_di2.data(), shift);
    size_t first = 0;
    for (uint64_t k = 0; k <= ranges; ++k) {
        while (first < documents.size() && Di1End(files->m_di1.data(), first) <= (k << shift))
            ++first;
        Di2SetIndex(files->m_di2.data(), k, static_cast<uint32_t>(first));
    }

    uint32_t lexemes = 0;
    files->m_wrd.assign(kWrdHeader + kWrdEntrySize * lists.size(), 0);
    size_t i = 0;
    for (const auto& [id, offsets] : lists) {
        WrdSetEntry(files->m_wrd.data(), i++, id.m_high, id.m_low, static_cast<uint32_t>(files->m_dls.size()),
                    static_cast<uint32_t>(offsets.size()));
        for (uint32_t offset : offsets) {
            files->m_dls.resize(files->m_dls.size() + 4);
            LeStore32(files->m_dls.data() + files->m_dls.size() - 4, offset);
        }
        if (id.m_high == 0)
            ++lexemes;
    }
    WrdSetHeader(files->m_wrd.data(), lexemes, static_cast<uint32_t>(lists.size() - lexemes));
    return 0;
}

int WordIndexWriteFiles(const ClWordIndexFiles& files, const std::string& folder, std::string* why)
{
    const std::pair<const char*, const std::vector<uint8_t>*> all[] = {
        {kMorphVocName, &files.m_voc}, {kMorphDi1Name, &files.m_di1}, {kMorphDi2Name, &files.m_di2},
        {kMorphWrdName, &files.m_wrd}, {kMorphDlsName, &files.m_dls}, {kMorphCrdName, &files.m_crd}};
    for (const auto& [name, bytes] : all) {
        const std::string path = folder + "/" + name;
        std::unique_ptr<ClOsFile> file;
        int err = ClOsEnv::Current().OpenFile(path, kOsOpenWrite | kOsOpenCreate | kOsOpenTruncate, &file);
        if (!err && !bytes->empty())
            err = file->WriteAt(0, bytes->data(), bytes->size());
        if (!err)
            err = file->Sync();
        if (file) {
            const int closed = file->Close();
            if (!err)
                err = closed;
        }
        if (err) {
            *why = "cannot write " + path + ": " + std::strerror(err);
            return err;
        }
    }
    return 0;
}
