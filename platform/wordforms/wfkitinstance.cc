/*
 * Opens and closes the dictionaries of one kit instance and answers lexeme and form queries from
 * them. A main dictionary and its rules are built aside and moved in under the lock, so a failed
 * OpenMain leaves the old ones in use. The two queries check their arguments and the word before
 * they take the lock, and then need an open main dictionary. Lexeme answers go through m_recent,
 * which is emptied when the dictionaries change; form lists are worked out on each call.
 */
#include "platform/wordforms/wfkitinstance.h"

#include <algorithm>
#include <cstring>

#include "platform/wordforms/wfaffixrules.h"
#include "platform/wordforms/wfdictionary.h"
#include "platform/wordforms/wfdictpath.h"
#include "platform/wordforms/wflexemes.h"

namespace {

bool IsWordByte(uint8_t c)
{
    // 0xC0 and up are the letters А to я; Ё (0xA8) and ё (0xB8) lie outside that run and need
    // their own tests.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 0xA8 || c == 0xB8 || c >= 0xC0 ||
           c == '-' || c == '\'';
}

}  // namespace

int WfCheckWord(std::string_view text)
{
    // A word of 199 bytes passes and one of 200 does not, as its NUL would no longer fit a text
    // buffer.
    if (text.empty() || text.size() >= static_cast<size_t>(WF_TEXT_SIZE))
        return WF_NOT_A_WORD;
    for (const char c : text) {
        if (!IsWordByte(static_cast<uint8_t>(c)))
            return WF_NOT_A_WORD;
    }
    return WF_OK;
}

// Defined here because the header only declares ClWfDictionary and ClWfAffixRules, and destroying
// the unique_ptr members needs the full types.
ClWfKit::ClWfKit() = default;
ClWfKit::~ClWfKit() = default;

int ClWfKit::OpenMain(const char* path)
{
    if (path == nullptr)
        return WF_ERR_ARGUMENT;
    const std::string hostPath = WfHostPath(path);
    // A hunspell pair the kit reads itself, or any other file of the base
    // standing for the configured pair.
    ClWfDictPair pair;
    if (!WfPairOfPath(hostPath, &pair) && !(WfIsBaseFile(hostPath) && WfConfiguredPair(&pair)))
        return WF_ERR_DICTIONARY;
    // Loading happens before the lock is taken, so other calls on the handle go on with the old
    // dictionary meanwhile. The dictionary must open first, because the rules are read with its
    // codec.
    auto dictionary = std::make_unique<ClWfDictionary>();
    auto rules = std::make_unique<ClWfAffixRules>();
    if (!dictionary->Open(pair.m_aff, pair.m_dic) || !rules->Load(pair.m_aff, dictionary->GetCodec()))
        return WF_ERR_DICTIONARY;
    std::lock_guard<std::mutex> guard(m_lock);
    m_user.reset();  // a user dictionary belongs to the main one it was opened over
    DictionariesChanged();
    m_main = std::move(dictionary);
    m_rules = std::move(rules);
    m_mainAff = pair.m_aff;
    return WF_OK;
}

int ClWfKit::OpenUser(const char* path)
{
    if (path == nullptr)
        return WF_ERR_ARGUMENT;
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_main)
        return WF_ERR_NOT_OPEN;
    const std::string hostPath = WfHostPath(path);
    if (!WfIsFile(hostPath))
        return WF_ERR_DICTIONARY;
    // From here the former user dictionary is gone, even if the new one fails to open; the returns
    // above leave it in place.
    m_user.reset();
    DictionariesChanged();
    if (!WfHasDicExtension(hostPath))
        return WF_OK;  // not a hunspell word file: nothing to add
    // The user's words take the main dictionary's affix rules.
    auto user = std::make_unique<ClWfDictionary>();
    if (!user->Open(m_mainAff, hostPath))
        return WF_ERR_DICTIONARY;
    m_user = std::move(user);
    return WF_OK;
}

// Closing when nothing is open also gives WF_OK, and OpenMain may follow on the same handle.
int ClWfKit::CloseMain()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_user.reset();
    DictionariesChanged();
    m_rules.reset();
    m_main.reset();
    m_mainAff.clear();
    return WF_OK;
}

int ClWfKit::CloseUser()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_user.reset();
    DictionariesChanged();
    return WF_OK;
}

std::vector<const ClWfDictionary*> ClWfKit::Dictionaries() const
{
    // The pointers are borrowed and hold only under the lock. Callers check m_main first, or the
    // first pointer would be null.
    std::vector<const ClWfDictionary*> dictionaries{m_main.get()};
    if (m_user)
        dictionaries.push_back(m_user.get());
    return dictionaries;
}

// The key is the word as given, so spellings that differ in case are kept apart. An empty result
// is kept too, which spares unknown words a second analysis. The reference points into m_recent
// and holds until the next clear, so the caller must keep the lock while using it.
const std::vector<ClWfLexeme>& ClWfKit::LexemesOf(std::string_view word)
{
    std::string key(word);
    if (const auto kept = m_recent.find(key); kept != m_recent.end())
        return kept->second;
    if (m_recent.size() >= kRecentWords)
        m_recent.clear();
    return m_recent.emplace(std::move(key), WfFindLexemes(word, Dictionaries())).first->second;
}

int ClWfKit::LexForm(const char* word, unsigned short* count, WFENTRY* entries)
{
    if (count == nullptr)
        return WF_ERR_ARGUMENT;
    // Read before *count is zeroed, so that every failure below reports 0 entries. A capacity of
    // 50 becomes 20.
    const unsigned short capacity = std::min<unsigned short>(*count, WF_MAX_ENTRIES);
    *count = 0;
    if (word == nullptr || entries == nullptr)
        return WF_ERR_ARGUMENT;
    if (capacity == 0)
        return WF_ERR_SPACE;
    const std::string_view text(word);
    if (const int checked = WfCheckWord(text); checked != WF_OK)
        return checked;
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_main)
        return WF_ERR_NOT_OPEN;
    const std::vector<ClWfLexeme>& lexemes = LexemesOf(text);
    if (lexemes.empty())
        return WF_NO_LEXEME;
    // Lexemes beyond the capacity are dropped without an error: with three lexemes and a capacity
    // of 2, the first two are returned with WF_OK.
    const size_t filled = std::min<size_t>(lexemes.size(), capacity);
    // Checked in a pass of its own, so a null text in a later entry leaves the earlier ones
    // unwritten.
    for (size_t i = 0; i < filled; ++i) {
        if (entries[i].text == nullptr)
            return WF_ERR_ARGUMENT;
    }
    for (size_t i = 0; i < filled; ++i) {
        const ClWfLexeme& lexeme = lexemes[i];
        // No length check is needed: AddLexeme in wflexemes.cc keeps lemmas to 199 bytes, 200 with
        // the NUL.
        std::memcpy(entries[i].text, lexeme.m_lemma.c_str(), lexeme.m_lemma.size() + 1);
        entries[i].pos = lexeme.m_pos;
        entries[i].id = lexeme.m_id;
        entries[i].idHigh = 0;
    }
    *count = static_cast<unsigned short>(filled);
    return WF_OK;
}

int ClWfKit::AllForms(const char* lemma, int pos, char* output, int capacity)
{
    if (lemma == nullptr || output == nullptr || capacity < 0)
        return WF_ERR_ARGUMENT;
    if (capacity > 0)
        output[0] = '\0';
    const std::string_view text(lemma);
    if (const int checked = WfCheckWord(text); checked != WF_OK)
        return checked;
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_main)
        return WF_ERR_NOT_OPEN;
    const std::vector<std::string> forms = WfFormsOfLexeme(text, static_cast<WFPOS>(pos), Dictionaries(), *m_rules);
    if (forms.empty())
        return WF_NO_LEXEME;
    // Forms of 3 and 4 bytes need 1 + 4 + 5 = 10 bytes. The sum is compared before copying starts,
    // so output never holds part of a list.
    size_t needed = 1;  // the empty string that ends the list
    for (const std::string& form : forms)
        needed += form.size() + 1;
    if (needed > static_cast<size_t>(capacity))
        return WF_ERR_SPACE;
    char* cursor = output;
    for (const std::string& form : forms) {
        std::memcpy(cursor, form.c_str(), form.size() + 1);
        cursor += form.size() + 1;
    }
    *cursor = '\0';
    return WF_OK;
}
