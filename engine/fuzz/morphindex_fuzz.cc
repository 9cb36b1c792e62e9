// Fuzz target: the compiled word index files. The input is cut into
// "Morph.di2", "Morph.di1", "Morph.wrd" and "Morph.dls" (the first eight
// bytes give their lengths, four little-endian 16-bit numbers) and
// "Morph.crd" (the rest), put in the in-memory test environment, whose
// views hold the files' bytes alone, and opened. Every word the words file
// names is looked up, its stream walked with its positions loaded and
// hopped over to documents the documents file names (short steps first, as
// a search takes them), and the positions of the first words collected in
// every document the documents file names: no crash, no read outside the
// files, positions ascending, hops never back.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/store/accessdocbase.h"
#include "engine/wordindex/morphfilecon.h"
#include "engine/wordindex/morphfileindex.h"
#include "engine/wordindex/morphfiles.h"
#include "platform/win/testenv.h"

namespace {

constexpr size_t kMaxLookups = 64;
constexpr size_t kMaxHops = 4096;

class ClFolderStore : public ACCESS_DOC_BASE {
public:
    ClFolderStore() { SetDbPath("C:\\idx"); }
    const char* GetDbName() override { return "Morph"; }

protected:
    int OpenDb(const char*, ACC_OPEN_FLAG, int32_t) override { return 0; }
    int GetNumberFilesDB() override { return 4; }
};

void Walk(MORPH_FILE_CON& con)
{
    // From the first entry that resolves to where the stream ends.
    for (int moved = con.Find(0, 0, 8); moved == 0; moved = con.Find(0, 0, 1)) {
        ClDocId id;
        if (!con.GetDocId(id))
            std::abort();
        con.LoadCoords();
        uint32_t previous = 0;
        for (uint32_t p = con.GetNextCoord(0); p != 0xFFFFFFFF; p = con.GetNextCoord(p + 1)) {
            if (p < previous)
                std::abort();
            previous = p;
            if (p == 0xFFFFFFFE)
                break;
        }
        con.FreeCoords();
    }
    con.Find(0, 0, 3);
    con.Find(1, 0x10000, 8);
    con.Find(1, 0, 9);
    con.Find(1, 0, 7);
}

// Hops from the first entry to every k-th document of di1 (count entries),
// in order, each offered to StepTo first: an answer is never below the
// position asked.
void Hop(MORPH_FILE_CON& con, const uint8_t* di1, size_t count, size_t k)
{
    if (con.Find(0, 0, 3) != 0)
        return;
    for (size_t i = 0; i < count; i += k) {
        const uint64_t least = uint64_t{Di1Document(di1, i)} << 32 | Di1Field(di1, i);
        const bool orEqual = i % 2 == 0;
        const MORPH_CON_ENTRY* e = con.StepTo(orEqual ? least : least + 1, orEqual);
        if (e && (uint64_t{e->m_document} << 32 | e->m_field) < least)
            std::abort();
        if (!e && con.Find(Di1Document(di1, i), Di1Field(di1, i), orEqual ? 8 : 9) < 0)
            return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    std::string files[5];
    size_t at = 8;
    for (int i = 0; i < 4; ++i) {
        const size_t length = std::min<size_t>(LeLoad16(data + 2 * i), size - at);
        files[i].assign(reinterpret_cast<const char*>(data + at), length);
        at += length;
    }
    files[4].assign(reinterpret_cast<const char*>(data + at), size - at);

    ClTestEnv env;
    ClTestEnvScope scope(&env);
    const char* names[5] = {kMorphDi2Name, kMorphDi1Name, kMorphWrdName, kMorphDlsName, kMorphCrdName};
    for (int i = 0; i < 5; ++i) {
        if (!env.PutFile(std::string("/idx/") + names[i], files[i]))
            std::abort();
    }
    ClFolderStore store;
    MORPH_FILE_INDEX index;
    if (index.OpenFiles(&store) != 0)
        return 0;
    index.SetPackForm(MORPH_PACK_FORM_2);

    const std::string& wrd = files[2];
    const auto* bytes = reinterpret_cast<const uint8_t*>(wrd.data());
    FULL_REF_BOOK_ID_ARR word;
    for (size_t i = 0; i < kMaxLookups && kWrdHeader + kWrdEntrySize * (i + 1) <= wrd.size(); ++i) {
        const uint8_t* entry = WrdEntry(bytes, i);
        const REF_BOOK_ID id(sBOOK_ID{WrdEntryHigh(entry), WrdEntryLow(entry)});
        (void)index.IsWordIndexed(id);
        if (std::unique_ptr<MORPH_FILE_CON> con{index.CreateWordCon(id)}) {
            Walk(*con);
            Hop(*con, reinterpret_cast<const uint8_t*>(files[1].data()),
                std::min(files[1].size() / kDi1EntrySize, kMaxHops), 1 + i % 3);
        }
        if (i < 3)
            word.AddFullRefId(id, nullptr);
    }
    FULL_REF_BOOK_ID_ARR_PTR group;
    group.Add(&word);
    group.Add(&word);
    FULL_REF_BOOK_ID_ARR3 groups;
    groups.Add(&group);
    const auto* di1 = reinterpret_cast<const uint8_t*>(files[1].data());
    for (size_t i = 0; i < kMaxLookups && kDi1EntrySize * (i + 1) <= files[1].size(); ++i) {
        A_COORD out;
        index.GetCoord(Di1Document(di1, i), Di1Field(di1, i), &groups, &out, i % 14);
        for (INT_PTR k = 1; k < out.GetSize(); ++k) {
            if (out[k - 1] >= out[k])
                std::abort();
        }
    }
    return 0;
}
