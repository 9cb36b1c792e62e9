// ClZezo's lexeme call and the rules that clean the kit's answer. Each rule
// removes entries with DeleteFormA, which keeps the loops over the entries
// at the same place.
#include <algorithm>
#include <cstring>

#include "base/zezo.h"

namespace {

constexpr unsigned char kByteO = 0xEE;    // о
constexpr unsigned char kByteE = 0xE5;    // е
constexpr unsigned char kByteEs = 0xF1;   // с
constexpr unsigned char kByteSoft = 0xFC; // ь
constexpr unsigned char kByteYa = 0xFF;   // я

// The closed classes of function words.
bool IsClosedClass(int32_t pos) {
    switch (pos) {
    case WFPOS_PRONOUN:
    case WFPOS_PREPOSITION:
    case WFPOS_CONJUNCTION:
    case WFPOS_PARTICLE:
    case WFPOS_INTERJECTION:
    case WFPOS_PRONOUN_ADJECTIVE:
    case WFPOS_PRONOUN_ADVERB:
        return true;
    default:
        return false;
    }
}

// Ends in "сь" or "ся" and has more than those two letters.
bool IsReflexiveForm(const char* text, size_t length) {
    if (length <= 2) return false;
    const auto* tail = reinterpret_cast<const unsigned char*>(text + length - 2);
    return tail[0] == kByteEs && (tail[1] == kByteSoft || tail[1] == kByteYa);
}

DWORD Read32(const void* data) {
    DWORD value;
    std::memcpy(&value, data, sizeof(value));
    return value;
}

}  // namespace

int ClZezo::_LexForm(const char* word, int retry) {
    if (m_module == nullptr || word == nullptr) return kMissing;
    const size_t length = std::strlen(word);
    if (length < 2 || word[0] == '-') return kRefused;
    const bool hyphenated = std::strchr(word, '-') != nullptr;

    m_forms.count = WF_MAX_ENTRIES;
    int result = CallLexForm(word, &m_forms.count, m_forms.entries);
    if ((result == WF_NO_LEXEME || result == WF_NOT_A_WORD) && m_kind == 3 && retry) return RetryWithE(word, result);
    if (result != 0) return result;
    // The kit writes at most a buffer's bytes; every rule below reads the
    // texts as strings, so each is kept terminated inside its buffer.
    for (int i = 0; i < m_forms.count; ++i) m_forms.entries[i].text[kTextSize - 1] = 0;

    Remap();
    DropParticiplesAfterVerb();
    DropReflexiveDuplicates();
    DropDuplicateIds();
    return Filter(hyphenated);
}

// A word ending in о or е that the kit does not know may be a form written
// without its final е; only the nouns of the longer word are taken.
int ClZezo::RetryWithE(const char* word, int firstResult) {
    const size_t length = std::strlen(word);
    const auto last = static_cast<unsigned char>(word[length - 1]);
    if ((last != kByteO && last != kByteE) || length >= kTextSize - 1) return firstResult;
    char longer[kTextSize];
    std::memcpy(longer, word, length);
    longer[length] = static_cast<char>(kByteE);
    longer[length + 1] = 0;
    if (_LexForm(longer, 0) != 0) {
        m_forms.count = 0;
        return firstResult;
    }
    for (int i = 0; i < m_forms.count; ++i)
        if (m_forms.entries[i].pos != WFPOS_NOUN) DeleteFormA(i);
    return m_forms.count == 0 ? WF_NO_LEXEME : 0;
}

// Table A gives an entry a new id; table B gives that id its pos and text,
// and an id B does not know keeps no text.
void ClZezo::Remap() {
    if (m_tableA == nullptr) return;
    for (int i = 0; i < m_forms.count; ++i) {
        WFENTRY& entry = m_forms.entries[i];
        void* data = nullptr;
        unsigned short length = 0;
        if (!m_tableA->Find(entry.id, &data, &length) || length < 4) continue;
        entry.id = Read32(data);
        if (m_tableB == nullptr || !m_tableB->Find(entry.id, &data, &length) || length < 4) {
            entry.text[0] = 0;
            continue;
        }
        entry.pos = static_cast<int32_t>(Read32(data));
        const char* text = static_cast<const char*>(data) + 4;
        const size_t textLength = strnlen(text, std::min<size_t>(length - 4u, kTextSize - 1));
        std::memcpy(entry.text, text, textLength);
        entry.text[textLength] = 0;
    }
}

void ClZezo::DropParticiplesAfterVerb() {
    bool verbSeen = false;
    for (int i = 0; i < m_forms.count; ++i) {
        if (verbSeen && m_forms.entries[i].pos == WFPOS_PARTICIPLE)
            DeleteFormA(i);
        else if (m_forms.entries[i].pos == WFPOS_VERB)
            verbSeen = true;
    }
}

void ClZezo::DropReflexiveDuplicates() {
    for (int i = 0; i < m_forms.count; ++i) {
        const WFENTRY& entry = m_forms.entries[i];
        if (entry.pos != WFPOS_VERB && entry.pos != WFPOS_PARTICIPLE) continue;
        const size_t length = std::strlen(entry.text);
        if (IsReflexiveForm(entry.text, length) && HasEntry(entry.pos, entry.text, length - 2)) DeleteFormA(i);
    }
}

void ClZezo::DropDuplicateIds() {
    for (int i = 1; i < m_forms.count; ++i) {
        for (int j = 0; j < i; ++j) {
            if (m_forms.entries[j].id == m_forms.entries[i].id) {
                DeleteFormA(i);
                break;
            }
        }
    }
}

int ClZezo::Filter(bool hyphenated) {
    for (int i = 0; i < m_forms.count; ++i) {
        const WFENTRY& entry = m_forms.entries[i];
        DWORD other = 0;
        bool remove;
        if (std::strlen(entry.text) < 2) {
            remove = true;
        } else if (StopWrd(entry.id, &other)) {
            remove = other == 0 || HasEntryWithId(other);
        } else if (IsClosedClass(entry.pos) && !InWhiteList(entry.id)) {
            // A function word alone is no word to look for.
            if (!hyphenated) return kRefused;
            remove = true;
        } else {
            remove = hyphenated && std::strchr(entry.text, '-') == nullptr;
        }
        if (!remove) continue;
        if (m_forms.count == 1) return kRefused;
        DeleteFormA(i);
    }
    return m_forms.count == 0 ? WF_NO_LEXEME : 0;
}

bool ClZezo::InWhiteList(DWORD id) const {
    for (int i = 0; i < m_nWhiteList; ++i)
        if (m_whiteList[i] == id) return true;
    return false;
}

bool ClZezo::HasEntryWithId(DWORD id) const {
    for (int i = 0; i < m_forms.count; ++i)
        if (m_forms.entries[i].id == id) return true;
    return false;
}

// An entry of pos whose text is exactly length bytes of text.
bool ClZezo::HasEntry(int pos, const char* text, size_t length) const {
    for (int i = 0; i < m_forms.count; ++i) {
        const WFENTRY& entry = m_forms.entries[i];
        if (entry.pos == pos && std::strlen(entry.text) == length && std::memcmp(entry.text, text, length) == 0)
            return true;
    }
    return false;
}
