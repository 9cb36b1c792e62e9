/*
 * Maps words to ids and remembers which ids the index has been given. Resolve is the path that
 * records: it asks the kit about a new lower-cased word and fills m_known, m_list and m_indexed.
 * KitIds asks the kit with a cache of its own and records nothing for the index, and IndexedIds
 * filters by what Resolve left, so its answers are complete once the base's words have been
 * resolved. TakeWords empties m_list alone; lookups go on working after it.
 */
#include "tools/htmlbase/wordresolver.h"

#include <algorithm>

#include "base/texthelp.h"
#include "base/zezo.h"

// Constructor and destructor are defined here because the header only declares ClZezo, and
// unique_ptr needs the complete type to delete it.
ClWordResolver::ClWordResolver() = default;
ClWordResolver::~ClWordResolver() = default;

std::string ClLowerWord(const std::string& word)
{
    std::string lower = word;
    StrLower(lower.data());
    return lower;
}

int ClWordResolver::Init(const std::string& mainDictionary)
{
    m_zezo = std::make_unique<ClZezo>();
    return m_zezo->Init(1, reinterpret_cast<const unsigned char*>(mainDictionary.c_str()), nullptr, nullptr, 0);
}

const std::vector<ClWordIndexId>& ClWordResolver::Resolve(const std::string& word)
{
    std::string lower = ClLowerWord(word);
    const auto known = m_known.find(lower);
    if (known != m_known.end())
        return known->second;
    std::vector<ClWordIndexId> ids;
    // Before Init there is no kit, forms is null and words take the literal branch.
    const _LexForms* forms = m_zezo ? m_zezo->LexForm(lower.c_str()) : nullptr;
    if (forms && forms->status == 0 && forms->count > 0) {
        for (int i = 0; i < forms->count && i < WF_MAX_ENTRIES; ++i) {
            const WFENTRY& form = forms->entries[i];
            const ClWordIndexId id{static_cast<uint16_t>(form.idHigh), form.id};
            const std::string lemma = ClLowerWord(form.text ? form.text : "");
            // The word list takes 1 to 255 bytes.
            if (id.m_low == 0 || lemma.empty() || lemma.size() > 255)
                continue;
            ids.push_back(id);
            // m_list and m_indexed are sets, so a lexeme reached from several words is listed once
            // per lemma text.
            m_list.insert({lemma, id});
            m_indexed.insert(id);
        }
    } else if (!forms || forms->status == 0) {
        // No forms at status 0 means an unknown word, kept literally. Any other status matches
        // neither branch and leaves ids empty: the word is refused.
        if (!lower.empty() && lower.size() <= 255) {
            const ClWordIndexId id{1, m_nextLiteral++};
            ids.push_back(id);
            m_list.insert({lower, id});
            m_indexed.insert(id);
        }
    }
    // Empty results are stored as well, so a refused word is not put to the kit again.
    return m_known.emplace(std::move(lower), std::move(ids)).first->second;
}

std::vector<ClWordIndexId> ClWordResolver::KitIds(const std::string& word)
{
    std::string lower = ClLowerWord(word);
    const auto asked = m_kitIds.find(lower);
    if (asked != m_kitIds.end())
        return asked->second;
    std::vector<ClWordIndexId> ids;
    const _LexForms* forms = m_zezo ? m_zezo->LexForm(lower.c_str()) : nullptr;
    if (forms && forms->status == 0) {
        for (int i = 0; i < forms->count && i < WF_MAX_ENTRIES; ++i) {
            const ClWordIndexId id{static_cast<uint16_t>(forms->entries[i].idHigh), forms->entries[i].id};
            if (id.m_low != 0 && std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
        }
    }
    return m_kitIds.emplace(std::move(lower), std::move(ids)).first->second;
}

std::vector<ClWordIndexId> ClWordResolver::IndexedIds(const std::string& word)
{
    // A resolved word answers with its recorded ids, which include literal ones KitIds could not
    // give.
    const auto known = m_known.find(ClLowerWord(word));
    if (known != m_known.end())
        return known->second;
    std::vector<ClWordIndexId> ids = KitIds(word);
    // Of an unseen word with lexemes A and B, only A is left when other words brought in A alone.
    std::erase_if(ids, [&](const ClWordIndexId& id) { return m_indexed.count(id) == 0; });
    return ids;
}

std::vector<ClWordIndexWord> ClWordResolver::TakeWords()
{
    std::vector<ClWordIndexWord> words;
    words.reserve(m_list.size());
    while (!m_list.empty()) {
        // A set's elements are const; extracting the node lets the text be moved out, and frees
        // the set as the vector fills.
        auto node = m_list.extract(m_list.begin());
        words.push_back({std::move(node.value().first), node.value().second});
    }
    return words;
}
