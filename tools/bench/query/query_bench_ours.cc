/*
 * Runs query texts against a base and returns what they find as a count with a hash, as stored
 * paths, or as word ids. Open builds a chain of storage, stores, text control and find object
 * inside Parts, and it must succeed before a query is run. Count and FoundPages then go through
 * FindAll, which turns each text into a search object and has the find object collect the
 * documents. QueryIds and WordIds run no find: they read ids from a parsed query's leaves or from
 * the word dictionary.
 */
#include "tools/bench/query/query_bench_ours.h"

#include "classlib/services/errchain.h"
#include "classlib/services/inidata.h"
#include "common/model/docid.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/wordindex/accessmorph.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/query/fndquerytext.h"
#include "engine/query/fndwordobj.h"
#include "engine/wordindex/morphdict.h"
#include "engine/store/refbookid.h"
#include "storage/search/schtxtbase.h"
#include "storage/objects/tavfind.h"
#include "storage/objects/tavstorage.h"
#include "storage/objects/tavtext.h"
#include "tools/htmlbase/basestores.h"

namespace {

// The distance of a near group, as the text condition gives it by default.
constexpr uint32_t kNearDistance = 6;

// FNV-1a over each id's document and field, in the order found.
uint64_t HashIds(const ClDocIdArr& documents)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    // Feeds the value low byte first, so 0x0102 goes in as 02, 01, 00, 00 whatever the machine's
    // byte order. Each step depends on the one before, so the same ids in another order give
    // another hash.
    auto mix = [&hash](uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (value >> (8 * i)) & 0xFF;
            hash *= 0x100000001b3ull;
        }
    };
    for (INT_PTR i = 0; i < documents.GetSize(); ++i) {
        mix(documents[i].GetArtId());
        mix(documents[i].GetFieldId());
    }
    return hash;
}

}  // namespace

// Holds all that Open makes. The destructor tears it down from the last made to the first, and its
// null checks let it clean up after an Open that stopped halfway.
struct ClOurSide::Parts {
    ~Parts()
    {
        if (m_find)
            m_find->InternalRelease();
        if (m_text)
            m_text->InternalRelease();
        if (m_clone)
            m_clone->Release();
        // The stores were taken from m_db, so they go before it.
        m_stores.Release();
        if (m_db)
            m_db->Release();
        if (m_storage) {
            // Close still reads m_ini, so the ini is released only after the storage.
            m_storage->Close(m_ini);
            m_storage->InternalRelease();
        }
        if (m_ini)
            m_ini->Release();
        CleareError();
    }
    // Parses text into query; false when it does not parse.
    bool Parse(ClFndQueryText* query, const std::string& text)
    {
        m_stores.Prepare(query, text);
        query->m_dwDistance = kNearDistance;
        const EnFndParseRC rc = query->Parse(true);
        // The last three codes still count as parsed, so QueryIds goes on to read whatever leaves
        // such a query has.
        return rc == FND_PARSE_OK || rc == FND_PARSE_NOT_FOUND || rc == FND_PARSE_TOO_MANY ||
               rc == FND_PARSE_MEANINGLESS;
    }

    ISrvIniData* m_ini = nullptr;
    ClTavStorage* m_storage = nullptr;
    CAccMultyDB* m_db = nullptr;
    ClBaseQueryStores m_stores;
    ISrvIniData* m_clone = nullptr;  // the storage's, on the text control's section
    ClTavText* m_text = nullptr;
    // An interface of m_text, as m_pFind is of m_find: not to be used once its object is released.
    TavSchSource* m_pText = nullptr;
    ClTavFind* m_find = nullptr;
    TavFind* m_pFind = nullptr;
};

ClOurSide::ClOurSide() : m_parts(std::make_unique<Parts>()) {}
ClOurSide::~ClOurSide() = default;

// Stops at the first step that fails and leaves what was made so far to the destructor of Parts.
// Call it once per object, since each step assigns its pointer without releasing an earlier one.
bool ClOurSide::Open(const std::string& iniPath, const std::string& section, const std::string& textSection)
{
    Parts& p = *m_parts;
    p.m_ini = ClReadBaseIni(iniPath, section);
    if (!p.m_ini)
        return false;
    // The storage as the storage master makes it; its base opened by
    // itself, without file storages or the lock watcher.
    p.m_storage = new ClTavStorage;
    auto* storageInit = static_cast<ISrvInitInstance*>(p.m_storage->GetInterface(&IID_ISrvInitInstance));
    // The order matters and the short circuit keeps it: aggregates, then Init, then Open. Init
    // gets the ini interface pointer itself cast to LPBYTE, with length 0, not a buffer of bytes;
    // the two Init calls below do the same.
    if (!p.m_storage->OnCreateAggregates() || FAILED(storageInit->Init(reinterpret_cast<LPBYTE>(p.m_ini), 0)) ||
        FAILED(p.m_storage->Open(p.m_ini, 1)))
        return false;
    auto* storage = static_cast<TavStorage*>(p.m_storage->GetInterface(&IID_TavStorage));
    if (FAILED(storage->GetAccMultyDB(&p.m_db)) || !p.m_stores.Take(p.m_db))
        return false;
    // The text search control, made as the search form makes it: on its
    // section in the storage's configuration.
    if (FAILED(storage->QueryInterface(IID_ISrvIniData, reinterpret_cast<void**>(&p.m_clone))) ||
        FAILED(p.m_clone->SetSubSection(textSection.c_str())))
        return false;
    p.m_text = new ClTavText;
    auto* textInit = static_cast<ISrvInitInstance*>(p.m_text->GetInterface(&IID_ISrvInitInstance));
    p.m_pText = static_cast<TavSchSource*>(p.m_text->GetInterface(&IID_TavSchSource));
    if (FAILED(textInit->Init(reinterpret_cast<LPBYTE>(p.m_clone), 0)))
        return false;
    p.m_find = new ClTavFind;
    auto* findInit = static_cast<ISrvInitInstance*>(p.m_find->GetInterface(&IID_ISrvInitInstance));
    p.m_pFind = static_cast<TavFind*>(p.m_find->GetInterface(&IID_TavFind));
    // Unlike the text control, the find object is initialised with the storage and not with an
    // ini, which ties it to the base opened above.
    return SUCCEEDED(findInit->Init(reinterpret_cast<LPBYTE>(storage), 0));
}

size_t ClOurSide::Documents() const
{
    const ClDocIdArr* all = m_parts->m_stores.m_attrib ? m_parts->m_stores.m_attrib->GetAllDocsArray() : nullptr;
    return all ? static_cast<size_t>(all->GetSize()) : 0;
}

// The text search control's object for text, or null when its text does
// not parse (a warning still searches).
IUnknown* ClOurSide::TextObject(const std::string& text)
{
    const TAV_TEXT_CONDITION condition{text.c_str(), 0, kNearDistance};
    IUnknown* object = nullptr;
    const HRESULT hr = m_parts->m_pText->CreateSearchObject(&condition, sizeof condition, &object);
    // FAILED is true only for negative codes, so a warning keeps its object. An object that came
    // with an error is released here, so the caller sees either null or a reference it must
    // release.
    if (FAILED(hr) && object) {
        object->Release();
        object = nullptr;
    }
    return object;
}

ClDocIdArr* ClOurSide::FindAll(const std::string& text, const std::string& without)
{
    IUnknown* include = TextObject(text);
    IUnknown* exclude = without.empty() ? nullptr : TextObject(without);
    ClDocIdArr* documents = nullptr;
    // An empty without means nothing to subtract. One that is given but does not parse makes the
    // whole find fail, so its documents are never counted as if there were no exclusion.
    if (include && (without.empty() || exclude)) {
        const ClQuery query = exclude ? ClQuery(include) - ClQuery(exclude) : ClQuery(include);
        if (FAILED(m_parts->m_pFind->FindAll(&query, &documents))) {
            delete documents;
            documents = nullptr;
        }
    }
    // The ClQuery built on these objects ended with the block above, so the references can be
    // dropped now.
    if (include)
        include->Release();
    if (exclude)
        exclude->Release();
    return documents;
}

bool ClOurSide::Count(const std::string& text, const std::string& without, size_t* count, uint64_t* idHash)
{
    const std::unique_ptr<ClDocIdArr> documents(FindAll(text, without));
    *count = documents ? static_cast<size_t>(documents->GetSize()) : 0;
    // On failure the count is 0 and idHash stays unwritten, so callers must check the result
    // before reading the hash.
    if (documents && idHash)
        *idHash = HashIds(*documents);
    return documents != nullptr;
}

bool ClOurSide::FoundPages(const std::string& text, const std::string& without, std::set<std::string>* paths)
{
    paths->clear();
    const std::unique_ptr<ClDocIdArr> documents(FindAll(text, without));
    for (INT_PTR i = 0; documents && i < documents->GetSize(); ++i) {
        // The path is asked for with field 0, whatever field the hit was in. Ids without a path
        // are skipped and equal paths merge in the set, so there can be fewer paths than Count
        // reports.
        const char* path = m_parts->m_stores.m_attrib->Id2FileName(ClDocId((*documents)[i].GetArtId(), 0));
        if (path)
            paths->insert(path);
    }
    return documents != nullptr;
}

std::set<ClOurSide::WordId> ClOurSide::QueryIds(const std::string& text)
{
    ClFndQueryText query;
    std::set<WordId> out;
    if (text.empty() || !m_parts->Parse(&query, text))
        return out;
    for (INT_PTR i = 0; i < query.m_arrLeaves.GetSize(); ++i) {
        const FULL_REF_BOOK_ID& id = query.m_arrLeaves[i]->GetId();
        // Widened before the shift, so the high part is not lost: high 2 and low 5 give
        // 0x0000000200000005. WordIds packs the same way, which makes the two sets comparable.
        out.insert((static_cast<WordId>(id.GetHightId()) << 32) | id.GetLowId());
    }
    return out;
}

std::set<ClOurSide::WordId> ClOurSide::WordIds(const std::string& word)
{
    FULL_REF_BOOK_ID_ARR ids;
    std::set<WordId> out;
    // A negative result gives an empty set, the same as a word without ids.
    if (m_parts->m_stores.m_dict->GetIdlArr(word.c_str(), &ids, ClFndQueryText::kMaxWordIds) < 0)
        return out;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        out.insert((static_cast<WordId>(ids[i].GetHightId()) << 32) | ids[i].GetLowId());
    return out;
}

const std::set<ClOurSide::WordId>& ClOurSide::CachedWordIds(const std::string& word)
{
    // An empty result is remembered too. The returned reference stays valid while other words are
    // added, because std::map does not move its elements.
    auto found = m_cache.find(word);
    if (found == m_cache.end())
        found = m_cache.emplace(word, WordIds(word)).first;
    return found->second;
}
