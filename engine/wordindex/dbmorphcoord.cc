// DB_MORPH: the positions of query words in one document, from the index
// files or from the document's stored glossary.
#include <algorithm>

#include "classlib/services/errchain.h"
#include "engine/wordindex/artgloss.h"
#include "engine/wordindex/dbmorph.h"
#include "engine/store/fldrerror.h"
#include "engine/wordindex/morphfileindex.h"

namespace {

constexpr uint16_t kFldrBadDocHandle = 7060;
constexpr uint16_t kFldrGlossRead = 7061;

// Every id of every word of every group, in order.
void FlattenGroups(const FULL_REF_BOOK_ID_ARR3& groups, FULL_REF_BOOK_ID_ARR* ids)
{
    for (INT_PTR g = 0; g < groups.GetSize(); ++g) {
        const FULL_REF_BOOK_ID_ARR_PTR* group = groups[g];
        for (INT_PTR w = 0; group && w < group->GetSize(); ++w) {
            const FULL_REF_BOOK_ID_ARR* word = (*group)[w];
            for (INT_PTR i = 0; word && i < word->GetSize(); ++i)
                ids->Add((*word)[i]);
        }
    }
}

}  // namespace

A_COORD* DB_MORPH::GetCoord_File(uint32_t document, uint32_t field, const FULL_REF_BOOK_ID_ARR3* groups, A_COORD* out,
                                 uint32_t distance)
{
    return m_indexOpen ? m_index->GetCoord(document, field, groups, out, distance) : nullptr;
}

A_COORD* DB_MORPH::GetCoord(uint32_t document, uint32_t field, const FULL_REF_BOOK_ID_ARR3* groups, A_COORD* out,
                            uint32_t distance)
{
    if (m_indexOpen)
        return GetCoord_File(document, field, groups, out, distance);
    FULL_REF_BOOK_ID_ARR ids;
    if (groups)
        FlattenGroups(*groups, &ids);
    return GetCoord_DB(GetHandlDoc(ClDocId(document, field)), &ids, out, distance);
}

A_COORD* DB_MORPH::GetCoord_DB(uint32_t handle, const FULL_REF_BOOK_ID_ARR* ids, A_COORD* out, uint32_t)
{
    // Handle 0 would read whatever record is current: another document.
    if (handle == 0 || GetDocId(handle).GetArtId() == 0) {
        FldrSetErrorCode(kFldrBadDocHandle, nullptr);
        return nullptr;
    }
    // The wanted words by id, both parts kept: a lexeme (0, x) and a
    // literal word (1, x) are different words.
    ART_GLOSS wanted;
    for (INT_PTR i = 0; ids && i < ids->GetSize(); ++i) {
        MORPH_INFO word;
        word.SetIdl((*ids)[i].GetBookId());
        wanted.Add(word);
    }
    wanted.CompressArray(COMPRESS_BY_IDL);

    ART_GLOSS stored;
    if (!stored.ReStoreGlossary(this)) {
        FldrSetErrorCode(kFldrGlossRead, nullptr);
        return nullptr;
    }

    A_COORD* result = out ? out : new A_COORD;
    result->RemoveAll();
    // Each stored entry is looked up among the wanted ids, so a glossary
    // stored out of id order still gives every position.
    auto less = [](const MORPH_INFO& a, const MORPH_INFO& b) { return a.GetIdl().Compare(&b.GetIdl()) < 0; };
    MORPH_INFO* first = wanted.GetSize() ? &wanted.GetMorphInfo(0) : nullptr;
    MORPH_INFO* last = first ? first + wanted.GetSize() : nullptr;
    for (INT_PTR i = 0; i < stored.GetSize(); ++i) {
        MORPH_INFO& entry = stored.GetMorphInfo(i);
        if (first && std::binary_search(first, last, entry, less))
            result->Append(entry.rGetArrayCoord());
    }
    result->Compress();
    if (IsError()) {
        if (result != out)
            delete result;
        return nullptr;
    }
    return result;
}
