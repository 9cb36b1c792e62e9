/*
 * Runs a text query on a compiled base and counts the distinct documents found, and turns query
 * texts and single words into packed word ids that can be compared with each other. Open has to
 * succeed first, since parsing and word lookup use the dictionary it obtains. Count and QueryIds
 * share one parse step.
 */
#include "storage/bench/query_bench_ours.h"

#include "classlib/services/errchain.h"
#include "engine/accessdocattrib.h"
#include "engine/accessmorph.h"
#include "engine/accmultydb.h"
#include "engine/fndquerytext.h"
#include "engine/fndwordobj.h"
#include "engine/morphdict.h"
#include "engine/refbookid.h"
#include "search/find.h"
#include "tools/htmlbase/baseconfig.h"
#include "tools/htmlbase/baseverify.h"

namespace {

// The distance of a near group, as the text condition gives it by default.
constexpr uint32_t kNearDistance = 6;

}  // namespace

// The destructor body runs before m_base is destroyed, so the dictionary and then the word folder
// are released while the base still exists.
struct ClOurSide::Parts {
    ~Parts()
    {
        if (m_dict)
            m_dict->Release();
        if (m_morph)
            m_morph->Release();
        CleareError();
    }
    // Parses text into query; false when it does not parse.
    bool Parse(ClFndQueryText* query, const std::string& text)
    {
        query->SetDB(m_dict, m_morph);
        query->m_strQuery = text.c_str();
        query->m_dwDistance = kNearDistance;
        const EnFndParseRC rc = query->Parse(true);
        // Four result codes count as parsed, so a text that ends in FND_PARSE_NOT_FOUND still goes
        // on to the search instead of being reported as a failure.
        return rc == FND_PARSE_OK || rc == FND_PARSE_NOT_FOUND || rc == FND_PARSE_TOO_MANY ||
               rc == FND_PARSE_MEANINGLESS;
    }

    ClCompiledBase m_base;
    ACCESS_MORPH* m_morph = nullptr;
    MORPH_DICT* m_dict = nullptr;
};

ClOurSide::ClOurSide() : m_parts(std::make_unique<Parts>()) {}
ClOurSide::~ClOurSide() = default;

bool ClOurSide::Open(const std::string& iniPath, const std::string& section)
{
    Parts& p = *m_parts;
    ACCESS_FOLDER* folder = nullptr;
    if (!p.m_base.Open(iniPath, section) || FAILED(p.m_base.Db()->hGetAccFldr(kBaseAttrWord, &folder)))
        return false;
    // On success m_morph takes over the reference held by folder, and the destructor releases it.
    // If the cast fails, nothing else would, so it is released here.
    p.m_morph = dynamic_cast<ACCESS_MORPH*>(folder);
    if (!p.m_morph) {
        folder->Release();
        return false;
    }
    return SUCCEEDED(p.m_morph->GetMorphDict(&p.m_dict));
}

size_t ClOurSide::Documents() const
{
    const ClDocIdArr* all = m_parts->m_base.Attributes()->GetAllDocsArray();
    return all ? static_cast<size_t>(all->GetSize()) : 0;
}

bool ClOurSide::Count(const std::string& text, const std::string& without, size_t* count)
{
    *count = 0;
    ClFndQueryText include;
    ClFndQueryText exclude;
    if (!m_parts->Parse(&include, text) || (!without.empty() && !m_parts->Parse(&exclude, without)))
        return false;
    const ClQuery query = without.empty() ? include.m_Query : include.m_Query - exclude.m_Query;
    ClFind find(nullptr, query);
    DWORD last = 0;
    for (ClDocId id = find.GetNext(); !id.IsEmpty(); id = find.GetNext()) {
        // Hits of one document are counted once when they come one after another: document ids 5,
        // 5, 7 give 2.
        if (id.GetArtId() == last)
            continue;
        // A hit that fails the distance check leaves last unchanged, so a later hit in the same
        // document can still count it.
        if (include.IsNear() && !include.m_NearFilter.Check(&id, kNearDistance))
            continue;
        last = id.GetArtId();
        ++*count;
    }
    return true;
}

std::set<ClOurSide::WordId> ClOurSide::QueryIds(const std::string& text)
{
    ClFndQueryText query;
    std::set<WordId> out;
    if (text.empty() || !m_parts->Parse(&query, text))
        return out;
    for (INT_PTR i = 0; i < query.m_arrLeaves.GetSize(); ++i) {
        const FULL_REF_BOOK_ID& id = query.m_arrLeaves[i]->GetId();
        // The high half goes above the low 32 bits: high 2 and low 5 give 0x200000005. WordIds
        // packs the same way, which makes the two sets comparable.
        out.insert((static_cast<WordId>(id.GetHightId()) << 32) | id.GetLowId());
    }
    return out;
}

std::set<ClOurSide::WordId> ClOurSide::WordIds(const std::string& word)
{
    FULL_REF_BOOK_ID_ARR ids;
    std::set<WordId> out;
    if (m_parts->m_dict->GetIdlArr(word.c_str(), &ids, ClFndQueryText::kMaxWordIds) < 0)
        return out;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        out.insert((static_cast<WordId>(ids[i].GetHightId()) << 32) | ids[i].GetLowId());
    return out;
}

const std::set<ClOurSide::WordId>& ClOurSide::CachedWordIds(const std::string& word)
{
    auto found = m_cache.find(word);
    // Empty results are stored too, so a word without ids is looked up only once, though the bench
    // asks for each page word again with every query.
    if (found == m_cache.end())
        found = m_cache.emplace(word, WordIds(word)).first;
    return found->second;
}
