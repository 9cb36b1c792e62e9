// One kit instance, the object behind a handle of WFInit: its main and
// user dictionaries and the affix rules of the main one. Every public call
// takes the instance's lock, so one handle may be used from several
// threads; the dictionaries are not shared between instances.
//
// A search analyses the same few words again and again (each query, each
// page shown with its found words marked), and one analysis costs tens of
// microseconds: the instance keeps the lexemes of the words it analysed
// lately, forgotten whenever its dictionaries change.
//
// Results are the WF_* codes of wfkit.h.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/wordforms/wfkit.h"
#include "platform/wordforms/wflexemes.h"

class ClWfAffixRules;
class ClWfDictionary;

class ClWfKit {
public:
    ClWfKit();
    ~ClWfKit();
    ClWfKit(const ClWfKit&) = delete;
    ClWfKit& operator=(const ClWfKit&) = delete;

    int OpenMain(const char* path);
    int OpenUser(const char* path);
    int CloseMain();
    int CloseUser();

    // *count: capacity in, entries filled out (0 unless WF_OK).
    int LexForm(const char* word, unsigned short* count, WFENTRY* entries);
    int AllForms(const char* lemma, int pos, char* output, int capacity);

private:
    // How many words' lexemes the instance keeps; past it, it starts over.
    static constexpr size_t kRecentWords = 4096;

    std::vector<const ClWfDictionary*> Dictionaries() const;
    // The word's lexemes, analysed or kept; the lock is held.
    const std::vector<ClWfLexeme>& LexemesOf(std::string_view word);
    // Drops the kept lexemes; the lock is held.
    void DictionariesChanged() { m_recent.clear(); }

    std::mutex m_lock;
    std::unique_ptr<ClWfDictionary> m_main;
    std::unique_ptr<ClWfAffixRules> m_rules;  // of the main dictionary
    std::string m_mainAff;
    std::unique_ptr<ClWfDictionary> m_user;
    std::unordered_map<std::string, std::vector<ClWfLexeme>> m_recent;
};

// WF_OK when the text can be a dictionary word: 1 to WF_TEXT_SIZE - 1
// bytes, each a Windows-1251 letter (A-Z, a-z, Ё, ё, 0xC0-0xFF), '-' or
// '\''; else WF_NOT_A_WORD.
int WfCheckWord(std::string_view text);
