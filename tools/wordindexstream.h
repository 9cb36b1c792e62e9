// The word index writer that takes documents one at a time (the base
// compiler's form, and the one WordIndexBuild runs on): each document's
// coordinate blocks go to "Morph.crd" as it comes, and its (word id, block
// offset) postings are gathered in memory up to a budget; a full budget is
// sorted and written out as one run of a temporary file beside the index,
// and Finish merges the runs and what is still held in one pass into
// "Morph.dls" and "Morph.wrd". The files are the same bytes whatever the
// budget (tools/wordindexwriter.h has their layout and the choices).
//
// Memory: the postings held (at most the budget), 12 bytes per document
// for "Morph.di1" and "Morph.di2", the word list's files, and a read
// buffer per run while merging.
//
// Refused (EINVAL with the reason): a document that does not come after the
// one before it in (document, field) order (one listed twice included), a
// word of a document that is not in the word list (at Finish), and what
// WordIndexBuild refuses of the word list; EFBIG when the coordinate blocks
// pass 4 GiB. After a refusal or an I/O error the writer is done: the files
// are incomplete and the caller removes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/wordindexwriter.h"

class ClOsFile;
class ClWordIndexSink;

class ClWordIndexWriter {
public:
    // Into files held in memory; nothing is ever written out.
    explicit ClWordIndexWriter(ClWordIndexFiles* files);
    // Into the six files of the host folder (replacing files of the same
    // names) with at most budget bytes of postings held; the runs' file
    // lives in the folder until Finish or the writer's end.
    ClWordIndexWriter(std::string folder, size_t budget);
    ~ClWordIndexWriter();
    ClWordIndexWriter(const ClWordIndexWriter&) = delete;
    ClWordIndexWriter& operator=(const ClWordIndexWriter&) = delete;

    // Each 0 or an errno value with why set.
    [[nodiscard]] int AddDocument(const ClWordIndexDocument& document, std::string* why);
    // Writes the rest from the word list and syncs every file.
    [[nodiscard]] int Finish(const std::vector<ClWordIndexWord>& words, std::string* why);

    // The bytes of postings held now, and the runs written so far.
    size_t HeldBytes() const;
    size_t Runs() const { return m_runStarts.size(); }

    // A posting: a word's block at an offset of "Morph.crd".
    struct Posting {
        uint32_t m_low = 0;
        uint32_t m_offset = 0;
        uint16_t m_high = 0;
    };

private:
    struct Document {
        uint32_t m_field;
        uint32_t m_document;
        uint32_t m_end;
    };

    int Open(std::string* why);
    int Spill(std::string* why);
    int Merge(const std::vector<ClWordIndexId>& ids, std::string* why);
    int Refuse(std::string text, std::string* why);

    std::unique_ptr<ClWordIndexSink> m_out[6];  // in the order of ClWordIndexFiles
    ClWordIndexFiles* m_files = nullptr;         // the memory form
    std::string m_folder;                        // the folder form
    size_t m_budget = SIZE_MAX;
    bool m_opened = false;
    bool m_done = false;
    uint64_t m_crdSize = 0;
    std::vector<Document> m_documents;
    std::vector<Posting> m_held;
    std::string m_runsPath;  // the runs' file once made
    std::unique_ptr<ClOsFile> m_runs;
    std::vector<uint64_t> m_runStarts;  // where each run begins in it, in postings
    uint64_t m_runsEnd = 0;
};
