// ClZezo's word forms (kind 3): every form of every lexeme of a word, with
// the reflexive verbs of a verb and the further lexemes of table C.
#include <cstring>

#include "base/zezo.h"
#include "base/zezoremap.h"

namespace {

// Process-wide, as the callers expect: valid until the next AllForms.
char g_allForms[ClZezo::kAllFormsSize];

const char* const kReflexiveEndings[] = {"сь", "ся"};

}  // namespace

const char* ClZezo::AllForms(const char* word) {
    if (m_kind != 3 || word == nullptr) return nullptr;
    char* cursor = g_allForms;
    char* const limit = g_allForms + kAllFormsSize;
    *cursor = 0;

    const _LexForms* forms = LexForm(word);
    if (forms->count == 0) {
        // The word stands for itself; one too long for the buffer leaves it empty.
        const size_t length = std::strlen(word);
        if (length + 2 <= static_cast<size_t>(kAllFormsSize)) {
            std::memcpy(g_allForms, word, length + 1);
            g_allForms[length + 1] = 0;
        }
        return g_allForms;
    }
    for (int i = 0; i < forms->count; ++i) {
        const WFENTRY& entry = forms->entries[i];
        _AllForms(entry.text, static_cast<WFPOS>(entry.pos), cursor, limit);
        void* data = nullptr;
        unsigned short length = 0;
        if (m_tableC == nullptr || !m_tableC->Find(entry.id, &data, &length)) continue;
        const auto* records = static_cast<const BYTE*>(data);
        for (DWORD at = 0; at + kZezoRemapRecordSize <= length; at += kZezoRemapRecordSize) {
            const BYTE* record = records + at;
            if (ZezoRemapRecordMarker(record) == 0) break;
            char lemma[kZezoRemapRecordTextSize + 1];
            const size_t textLength = strnlen(ZezoRemapRecordText(record), kZezoRemapRecordTextSize);
            std::memcpy(lemma, ZezoRemapRecordText(record), textLength);
            lemma[textLength] = 0;
            _AllForms(lemma, static_cast<WFPOS>(ZezoRemapRecordPos(record)), cursor, limit);
        }
    }
    return g_allForms;
}

// The forms go into the room between cursor and limit; the kit refuses with
// WF_ERR_SPACE what does not fit, so the list stays whole.
int ClZezo::AppendForms(const char* lemma, int32_t pos, char*& cursor, char* limit) {
    if (cursor >= limit) return WF_ERR_SPACE;
    int result = m_WFAllForms(m_handle, lemma, pos, cursor, static_cast<int>(limit - cursor));
    char* end = cursor;
    while (result == 0 && end < limit && *end != 0) end += strnlen(end, limit - end) + 1;
    if (result == 0 && end >= limit) result = WF_ERR_SPACE;  // no terminating empty string inside the room
    if (result != 0) {
        *cursor = 0;
        return result;
    }
    cursor = end;
    return 0;
}

int ClZezo::_AllForms(const char* lemma, WFPOS pos, char*& cursor, char* limit) {
    if (m_kind != 3 || m_module == nullptr) return 0;
    int result = AppendForms(lemma, pos, cursor, limit);
    if (result != 0) return result;
    if (pos != WFPOS_VERB) return 0;
    // The reflexive verbs of a verb: its lemma with "сь" and with "ся".
    const size_t length = std::strlen(lemma);
    for (const char* ending : kReflexiveEndings) {
        if (length + 3 > static_cast<size_t>(kTextSize)) break;  // would not fit a text buffer
        char reflexive[kTextSize];
        std::memcpy(reflexive, lemma, length);
        std::memcpy(reflexive + length, ending, 3);
        char texts[WF_MAX_ENTRIES][kTextSize + 1];
        WFENTRY entries[WF_MAX_ENTRIES] = {};
        for (int i = 0; i < WF_MAX_ENTRIES; ++i) entries[i].text = texts[i];
        unsigned short count = WF_MAX_ENTRIES;
        if (CallLexForm(reflexive, &count, entries) != 0) continue;
        for (int i = 0; i < count; ++i) {
            texts[i][kTextSize] = 0;
            if (entries[i].pos == WFPOS_VERB) AppendForms(entries[i].text, WFPOS_VERB, cursor, limit);
        }
    }
    return 0;
}
