// The fake word-form kit (see fakekit.h). Compiled once per module: with
// FAKEKIT_LEXFORM_WITH_MODE for kind 3's WFLexForm shape, and with
// FAKEKIT_WITHOUT_CLOSEUDR or FAKEKIT_WITHOUT_ALLFORMS to leave a function out.
#include "base/tests/fakekit/fakekit.h"

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#define FAKEKIT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// A scripted answer for one word. idHigh is not kept here, since LexForm works it out from the
// entry's index.
struct Answer {
    int result = WF_NO_LEXEME;
    std::vector<std::pair<std::string, std::pair<int, unsigned>>> entries;  // text, pos, id
};

// State behind both the FakeKit* setters and the WF* functions. The defaults let opening succeed
// and leave words and lemmas unknown.
struct Script {
    int init = WF_OK;
    int openMdt = WF_OK;
    int openUdr = WF_OK;
    std::map<std::string, Answer> answers;
    std::map<std::pair<std::string, int>, std::string> forms;  // (lemma, pos) -> list with its NULs
    std::string calls;
};

// Built on first use and kept until the module is unloaded, so setters and kit functions of one
// loaded copy meet in the same object.
Script& TheScript() {
    static Script script;
    return script;
}

void Log(const char* name, const std::string& argument) {
    TheScript().calls += std::string(name) + "(" + argument + ");";
}

// Shared body of both WFLexForm shapes. count is read as the capacity of entries and then reused
// for the number written, so it must be saved before it is zeroed.
int LexForm(const char* word, unsigned short* count, WFENTRY* entries) {
    Log("WFLexForm", word);
    auto found = TheScript().answers.find(word);
    const unsigned short capacity = *count;
    *count = 0;
    if (found == TheScript().answers.end()) return WF_NO_LEXEME;
    const Answer& answer = found->second;
    if (answer.result != WF_OK) return answer.result;
    for (const auto& [text, posAndId] : answer.entries) {
        // Entries that fitted stay written. With room for 1 and two scripted entries, count ends
        // at 1 and the result is WF_ERR_SPACE.
        if (*count == capacity) return WF_ERR_SPACE;
        WFENTRY& entry = entries[*count];
        // strncpy adds no NUL when the text fills the field, so the last byte is set by hand.
        std::strncpy(entry.text, text.c_str(), WF_TEXT_SIZE - 1);
        entry.text[WF_TEXT_SIZE - 1] = 0;
        entry.pos = posAndId.first;
        entry.id = posAndId.second;
        entry.idHigh = 100 + *count;
        ++*count;
    }
    return WF_OK;
}

}  // namespace

// Replacing the script also empties the log, so a pointer got earlier from FakeKitCalls must not
// be used afterwards.
FAKEKIT_EXPORT void FakeKitReset() { TheScript() = Script(); }

FAKEKIT_EXPORT void FakeKitSetOpenResults(int init, int openMdt, int openUdr) {
    TheScript().init = init;
    TheScript().openMdt = openMdt;
    TheScript().openUdr = openUdr;
}

// Texts are copied, so the caller's array may go away after the call. A second answer for the same
// word replaces the first.
FAKEKIT_EXPORT void FakeKitAnswer(const char* word, int result, const FakeKitEntry* entries, int count) {
    Answer answer;
    answer.result = result;
    for (int i = 0; i < count; ++i) answer.entries.push_back({entries[i].text, {entries[i].pos, entries[i].id}});
    TheScript().answers[word] = answer;
}

FAKEKIT_EXPORT void FakeKitForms(const char* lemma, int pos, const char* forms) {
    // Steps from string to string until it stands on the empty one. For "ab", "c" and the end mark
    // it moves 0, 3, 5, and the copy takes 6 bytes, the last NUL included.
    const char* end = forms;
    while (*end != 0) end += std::strlen(end) + 1;
    TheScript().forms[{lemma, pos}] = std::string(forms, end + 1);
}

// Points into the live log, so it holds only until the next logged call or reset; copy it to keep
// it.
FAKEKIT_EXPORT const char* FakeKitCalls() { return TheScript().calls.c_str(); }

// The handle is written whatever the result, and its 7 shows up in the log of the closing calls.
FAKEKIT_EXPORT int WFInit(int* handle) {
    Log("WFInit", "");
    *handle = 7;
    return TheScript().init;
}

FAKEKIT_EXPORT int WFOpenMdt(int handle, const char* mainDictionary) {
    Log("WFOpenMdt", mainDictionary ? mainDictionary : "null");
    return TheScript().openMdt;
}

FAKEKIT_EXPORT int WFOpenUdr(int handle, const char* userDictionary) {
    Log("WFOpenUdr", userDictionary ? userDictionary : "null");
    return TheScript().openUdr;
}

#if defined(FAKEKIT_LEXFORM_WITH_MODE)
// A wrong mode is refused before LexForm runs, so it leaves no log entry and count untouched.
FAKEKIT_EXPORT int WFLexForm(int handle, const char* word, int* mode, unsigned short* count, WFENTRY* entries) {
    if (*mode != 1) return WF_ERR_ARGUMENT;
    return LexForm(word, count, entries);
}
#else
FAKEKIT_EXPORT int WFLexForm(int handle, const char* word, unsigned short* count, WFENTRY* entries) {
    return LexForm(word, count, entries);
}
#endif

#if !defined(FAKEKIT_WITHOUT_ALLFORMS)
FAKEKIT_EXPORT int WFAllForms(int handle, const char* lemma, int pos, char* output, int capacity) {
    Log("WFAllForms", std::string(lemma) + "," + std::to_string(pos));
    auto found = TheScript().forms.find({lemma, pos});
    if (found == TheScript().forms.end()) return WF_NO_LEXEME;
    // The stored size counts every NUL, so a 6-byte list needs a capacity of 6. A list that does
    // not fit is never written in part: the output becomes an empty string.
    if (found->second.size() > static_cast<size_t>(capacity)) {
        if (capacity >= 1) output[0] = 0;
        return WF_ERR_SPACE;
    }
    std::memcpy(output, found->second.data(), found->second.size());
    return WF_OK;
}
#endif

FAKEKIT_EXPORT int WFCloseMdt(int handle) {
    Log("WFCloseMdt", std::to_string(handle));
    return WF_OK;
}

#if !defined(FAKEKIT_WITHOUT_CLOSEUDR)
// When this is compiled out, the module has no such symbol, and a lookup by name finds nothing.
FAKEKIT_EXPORT int WFCloseUdr(int handle) {
    Log("WFCloseUdr", std::to_string(handle));
    return WF_OK;
}
#endif

FAKEKIT_EXPORT int WFTerminate(int handle) {
    Log("WFTerminate", std::to_string(handle));
    return WF_OK;
}
