/*
 * Turns a query word into the ids under which the word index knows it. A word with an asterisk is
 * looked up by prefix in the index; another goes to the word-form kit, and one the kit does not
 * know is tried literally. Kit answers are kept by word and must be dropped whenever the kit is
 * loaded or closed. The same object holds the synonym dictionary, handed out only while its open
 * flag is set.
 */
#include "engine/wordindex/morphdict.h"

#include <cstring>
#include <string>

#include "base/texthelp.h"
#include "classlib/services/errchain.h"
#include "engine/folders/accessfolder.h"

namespace {

constexpr INT_PTR kIdGrowBy = 100;
constexpr INT_PTR kFormsGrowBy = 20;

struct ClTemplateWalk {
    MORPH_DICT* m_dict;
    FULL_REF_BOOK_ID_ARR* m_ids;
    int m_max;
};

int TemplateWordCallback(uint32_t handle, void* user)
{
    auto* walk = static_cast<ClTemplateWalk*>(user);
    return walk->m_dict->AddTemplateWord(handle, walk->m_ids, walk->m_max);
}

}  // namespace

MORPH_DICT::~MORPH_DICT() { CloseDicts(); }

int32_t MORPH_DICT::Release()
{
    // The count is kept in a local because the member is gone after the delete.
    const int32_t count = --m_refCount;
    if (count <= 0)
        delete this;
    return count;
}

MORPH_DICT* MorphDictOpen(ACCESS_FOLDER* index, const tagINIT_DICTS_PARM* parm)
{
    MORPH_DICT* dict = new MORPH_DICT;
    dict->SetWordIndex(index);
    if (!dict->InitDicts(parm)) {
        dict->Release();
        return nullptr;
    }
    return dict;
}

// On success the caller gets a reference of its own and must Release it; with a null dict, *out is
// set to null before the failure is returned.
HRESULT MorphDictHandOut(MORPH_DICT* dict, MORPH_DICT** out)
{
    if (!out)
        return E_FAIL;
    *out = dict;
    if (!dict)
        return E_FAIL;
    dict->AddRef();
    return S_OK;
}

// The old kit and its kept answers go first, even when parm is null. An empty main dictionary path
// is no failure: the object then works without a kit, and words are treated as unknown to it.
int MORPH_DICT::InitDicts(const tagINIT_DICTS_PARM* parm)
{
    m_kitAnswers.clear();
    delete m_zezo;
    m_zezo = nullptr;
    if (!parm)
        return 0;
    if (!parm->m_mainDict.IsEmpty()) {
        m_zezo = new ClZezo;
        const auto* alt = reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(parm->m_altDict));
        // Init answers 0 for success, the reverse of this method's own result.
        if (m_zezo->Init(static_cast<int>(parm->m_kind),
                         reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(parm->m_mainDict)),
                         parm->m_altDict.IsEmpty() ? nullptr : alt, nullptr, 0) != 0)
            return 0;
        m_flags |= kKitOpen;
    }
    if (!parm->m_synDict.IsEmpty())
        return OpenSynDict(parm->m_synDict);
    return 1;
}

int MORPH_DICT::OpenSynDict(const char* folder)
{
    // Opened read-only, so expressions can be looked up but Add fails; CreateSynDict is the way to
    // a writable one.
    const int opened = m_syn.Open(folder, true);
    if (opened)
        m_flags |= kSynOpen;
    return opened;
}

int MORPH_DICT::CreateSynDict(const tagINIT_DICTS_PARM* parm)
{
    if (!parm)
        return 0;
    const int created = m_syn.Create(parm->m_synDict);
    if (created)
        m_flags |= kSynOpen;
    return created;
}

void MORPH_DICT::CloseDicts()
{
    if (m_flags & kSynOpen)
        (void)m_syn.Close();
    m_kitAnswers.clear();
    delete m_zezo;
    m_zezo = nullptr;
    m_flags = 0;
}

ClFndSyn* MORPH_DICT::GetFndSyn() { return (m_flags & kSynOpen) ? m_syn.GetSyn() : nullptr; }

bool MORPH_DICT::IndexOpen() const { return m_wordIndex && m_wordIndex->IsDbOpen(nullptr, ACC_OPEN_DEFAULT); }

// Empties ids before any lookup, so an unsuccessful answer does not leave ids from an earlier
// word. The limit max applies to asterisk words only.
ACC_DICT_RESULT MORPH_DICT::GetIdlArr(const char* word, FULL_REF_BOOK_ID_ARR* ids, int max)
{
    if (!IndexOpen() || !ids || !word)
        return ACC_DICT_CLOSED;
    ids->RemoveAll();
    ids->SetSize(0, kIdGrowBy);

    if (std::strchr(word, '*')) {
        (void)FindTemplateWord(word, ids, max);
        if (IsError())
            return ACC_DICT_CLOSED;
        if (ids->GetSize() == 0)
            return ACC_DICT_NOT_INDEXED;
        // Reaching max counts as too many, since AddTemplateWord reports a full list at that
        // point: with max 3, two ids are found, three are too many.
        return ids->GetSize() < max ? ACC_DICT_FOUND : ACC_DICT_TOO_MANY;
    }

    // The forms' ids straight from the kit's answer: a gloss entry per form
    // would copy each form's text only for its id to be read.
    const ClKitAnswer& answer = KitAnswerOf(word);
    switch (answer.m_result) {
    case ACC_DICT_FOUND: {
        for (const sBOOK_ID& form : answer.m_ids) {
            const REF_BOOK_ID id(form);
            // The kit may know forms that the index lacks; those, and forms with low id 0, are
            // skipped. If none remains, the word is known but not indexed.
            if (id.GetLowId() != 0 && m_wordIndex->CheckFolderId(id))
                ids->AddFullRefId(id, m_wordIndex);
        }
        return ids->GetSize() > 0 ? ACC_DICT_FOUND : ACC_DICT_NOT_INDEXED;
    }
    case ACC_DICT_UNKNOWN: {
        const REF_BOOK_ID id = FindSimbChain(word);
        if (id.IsEmpty())
            return ACC_DICT_UNKNOWN;
        ids->AddFullRefId(id, m_wordIndex);
        return ACC_DICT_LITERAL;
    }
    default:
        return ACC_DICT_KIT_FAILED;
    }
}

// The returned reference points into the kept answers, so use it before the next call, which may
// clear them all, and before the kit is reloaded or closed.
const MORPH_DICT::ClKitAnswer& MORPH_DICT::KitAnswerOf(const char* word)
{
    static const ClKitAnswer kNoKit;  // every word unknown
    if (!m_zezo)
        return kNoKit;
    // The kit answers a word the same way until it is loaded again, and a
    // query's words come back query after query: each is asked once.
    std::string key(word);
    if (const auto kept = m_kitAnswers.find(key); kept != m_kitAnswers.end())
        return kept->second;
    // Clearing comes before the insertion, so the new entry, whose reference is returned, is not
    // lost with the old ones.
    if (m_kitAnswers.size() >= kKeptAnswers)
        m_kitAnswers.clear();
    ClKitAnswer& answer = m_kitAnswers[std::move(key)];
    const _LexForms* forms = m_zezo->LexForm(word);
    if (forms->status != 0) {
        // The failure is kept too: the same word gets it again without asking the kit, until the
        // answers are cleared.
        answer.m_result = ACC_DICT_KIT_FAILED;
        return answer;
    }
    answer.m_result = forms->count == 0 ? ACC_DICT_UNKNOWN : ACC_DICT_FOUND;
    // Reads at most WF_MAX_ENTRIES forms, even if count says more.
    for (int i = 0; i < forms->count && i < WF_MAX_ENTRIES; ++i) {
        const WFENTRY& form = forms->entries[i];
        answer.m_ids.push_back(sBOOK_ID{static_cast<WORD>(form.idHigh), form.id});
    }
    return answer;
}

ACC_DICT_RESULT MORPH_DICT::GetNormForms(ART_GLOSS* gloss, const char* word, int clear)
{
    if (!gloss)
        return ACC_DICT_KIT_FAILED;
    // With clear set the old entries go; otherwise the size stays and new forms are added after
    // them.
    gloss->SetSize(clear ? 0 : gloss->GetSize(), kFormsGrowBy);
    MORPH_INFO entry;
    entry = word;
    return AddNormForms(gloss, entry);
}

ACC_DICT_RESULT MORPH_DICT::AddNormForms(ART_GLOSS* gloss, const MORPH_INFO& word)
{
    if (!gloss)
        return ACC_DICT_KIT_FAILED;
    if (!m_zezo) {
        gloss->Add(word);
        return ACC_DICT_UNKNOWN;
    }
    // Asks the kit directly, because the kept answers are filled with ids alone and a gloss entry
    // also needs text and part of speech. A word without forms is added as it stands; after a kit
    // failure nothing is added.
    const _LexForms* forms = m_zezo->LexForm(word.GetWord());
    if (forms->status != 0)
        return ACC_DICT_KIT_FAILED;
    if (forms->count == 0) {
        gloss->Add(word);
        return ACC_DICT_UNKNOWN;
    }
    for (int i = 0; i < forms->count && i < WF_MAX_ENTRIES; ++i) {
        const WFENTRY& form = forms->entries[i];
        // Starts from a copy of the asked word, so whatever the three calls below do not replace
        // carries over to each form.
        MORPH_INFO entry(word);
        entry = form.text;
        entry.SetPartOfSpeech(static_cast<WFPOS>(form.pos));
        entry.SetIdl(static_cast<WORD>(form.idHigh), form.id);
        gloss->Add(entry);
    }
    return ACC_DICT_FOUND;
}

// Looks the word up in lower case as a folder name; a missing name and an index error both give
// the empty id.
REF_BOOK_ID MORPH_DICT::FindSimbChain(const char* word)
{
    if (!IndexOpen())
        return EMPTY_BOOK_ID;
    std::string lower(word);
    StrLower(lower.data());
    const uint32_t handle = m_wordIndex->FindFolderByName(lower.c_str(), 1);
    if (IsError() || handle == 0)
        return EMPTY_BOOK_ID;
    const REF_BOOK_ID id = m_wordIndex->GetFolderId(handle);
    return IsError() ? EMPTY_BOOK_ID : id;
}

int MORPH_DICT::FindTemplateWord(const char* word, FULL_REF_BOOK_ID_ARR* ids, int max)
{
    if (!IndexOpen())
        return 0;
    // Keeps what stands before the first asterisk: "Walk*" gives "walk". Text after it plays no
    // part in the lookup.
    std::string prefix(word, std::strcspn(word, "*"));
    StrLower(prefix.data());
    ClTemplateWalk walk{this, ids, max};
    return m_wordIndex->EnumerateFoldrerByName(prefix.c_str(), prefix.c_str(), &TemplateWordCallback, &walk);
}

int MORPH_DICT::AddTemplateWord(uint32_t handle, FULL_REF_BOOK_ID_ARR* ids, int max)
{
    // A folder whose id cannot be read is left out without ending the walk; the answer turns 0
    // only when ids has reached max.
    const REF_BOOK_ID id = m_wordIndex->GetFolderId(handle);
    if (!IsError())
        ids->AddFullRefId(id, m_wordIndex);
    return ids->GetSize() < max ? 1 : 0;
}
