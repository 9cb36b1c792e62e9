/*
 * Builds a whole index in memory and, as a separate step, writes such an index to a folder.
 * Building sorts the documents and passes them one by one to a ClWordIndexWriter, which does the
 * checks and the layout.
 */
#include "tools/wordindexwriter.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/wordindex/morphfiles.h"
#include "platform/win/osenv.h"
#include "tools/wordindexstream.h"

int WordIndexBuild(const ClWordIndexSource& source, ClWordIndexFiles* files, std::string* why)
{
    // Pointers are sorted, so the source stays as it is and no document is copied.
    std::vector<const ClWordIndexDocument*> documents;
    for (const ClWordIndexDocument& d : source.m_documents)
        documents.push_back(&d);
    std::sort(documents.begin(), documents.end(),
              [](const ClWordIndexDocument* a, const ClWordIndexDocument* b) {
                  // AddDocument demands this order; a document listed twice ends up beside its
                  // twin and is refused there.
                  return std::pair(a->m_document, a->m_field) < std::pair(b->m_document, b->m_field);
              });
    ClWordIndexWriter writer(files);
    for (const ClWordIndexDocument* d : documents) {
        if (const int err = writer.AddDocument(*d, why))
            return err;
    }
    return writer.Finish(source.m_words, why);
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
        // The truncating open has already made the file empty, so an empty part needs no write.
        if (!err && !bytes->empty())
            err = file->WriteAt(0, bytes->data(), bytes->size());
        if (!err)
            err = file->Sync();
        // Closed after a failed write or sync too, but the first error is the one reported.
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
