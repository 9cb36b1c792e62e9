// ClZezo: the loader of the outside word-form kit. It loads the kit module
// of a kind from KitCom's own folder, binds its functions by name, opens the
// dictionaries, asks the kit for the lexemes of a word and cleans the answer
// with rules of its own before handing it on.
//
// Kinds and modules: 1 "Zezo_wf.dll", 2 "InWF32ML.dll", 3 "InWF32ML_16.dll"
// (the ".dll" name means the same name ending ".so"). Kind 3's WFLexForm
// takes a mode argument, and kind 3 alone binds WFAllForms.
//
// Result codes: 0 success; 7 and 9 no lexeme (from the kit or the cleaning);
// 11 the word is refused or every entry was filtered out; 12 the kind, the
// module or one of its functions is missing. The kit reports its failures by
// code; nothing here catches faults inside it.
//
// Ownership: a ClZezo owns the module, the kit handle, the 20 text buffers
// and the remapping tables, and releases them when destroyed. It cannot be
// copied: a copy sharing them would release them twice.
//
// Used from the GUI thread only: the AllForms buffer is process-wide.
#pragma once

#include "base/hash.h"
#include "platform/win/module.h"
#include "platform/win/types.h"
#include "platform/wordforms/wfkit.h"

// The record LexForm returns; it lives in the ClZezo and is valid until the
// next call.
struct _LexForms {
    int status = 0;              // 1 when the last call ended with code 11, else 0
    unsigned short count = 0;    // valid entries
    WFENTRY entries[WF_MAX_ENTRIES] = {};  // texts point to the ClZezo's 200-byte buffers
};

// A stop pair: the lexeme id is dropped when other is 0 or another entry of
// the same answer has the id other.
struct STOPPAIR {
    DWORD id;
    DWORD other;
};

class ClZezo {
public:
    // The result codes that belong to the loader.
    static constexpr int kRefused = 11;
    static constexpr int kMissing = 12;
    // Bytes of each entry's text buffer.
    static constexpr int kTextSize = WF_TEXT_SIZE;
    // Bytes of the process-wide buffer AllForms fills.
    static constexpr int kAllFormsSize = 25000;

    ClZezo();
    virtual ~ClZezo();
    ClZezo(const ClZezo&) = delete;
    ClZezo& operator=(const ClZezo&) = delete;

    // Loads the kit of the kind and opens its dictionaries (userDictionary
    // may be null); with a remapFile, reads the remapping tables from it
    // (table C only when withTableC is set). 0, 12, or the first non-zero
    // result of WFInit, WFOpenMdt, WFOpenUdr. A ClZezo that was loaded
    // before is released first.
    int Init(int kind, const unsigned char* mainDictionary, const unsigned char* userDictionary,
             const char* remapFile, int withTableC);

    // The cleaned lexemes of a Windows-1251 word. A null word sets the count
    // to 0 and keeps the status.
    _LexForms* LexForm(const char* word);
    // Kind 3 only (else null, as for a null word): every form of every
    // lexeme of the word as NUL-terminated strings ended by an empty string,
    // in the process-wide buffer of kAllFormsSize bytes; the word itself
    // when it has no lexeme. Forms that do not fit are left out.
    const char* AllForms(const char* word);

    // The lexeme call with the cleaning rules; retry allows the "+е" retry.
    int _LexForm(const char* word, int retry);
    // Appends the forms of (lemma, pos) at cursor, which must point at the
    // empty string that ends the list, and moves it to the new end; nothing
    // is written at or after limit. Kind 3 only (else 0). The result of
    // WFAllForms when it fails, else 0.
    int _AllForms(const char* lemma, WFPOS pos, char*& cursor, char* limit);
    // Removes entry index (no effect when index >= count); index decreases
    // by one so that a loop over the entries continues at the same place.
    void DeleteFormA(int& index);
    // 1 and *other when id is the first member of a pair of the active stop list.
    int StopWrd(DWORD id, DWORD* other) const;

    // Test hooks. TestSetOwnPath stands in for KitCom's own file path when
    // the module path is made (null: KitCom's real path again). The list
    // setters replace the active lists of a loaded ClZezo; the caller keeps
    // the arrays alive.
    static void TestSetOwnPath(const char* path);
    void TestSetStopList(const STOPPAIR* list, int size);
    void TestSetWhiteList(const DWORD* list, int size);

    // The lists of the kinds. They hold lexeme ids of a kit's own
    // dictionaries; the kit built with the system has no such ids, so they
    // are empty (zezolists.cc is where a kit's lists go).
    static const STOPPAIR* const m_StopList_v1;
    static const int m_nStopListSize_v1;
    static const STOPPAIR* const m_StopList_v2;
    static const int m_nStopListSize_v2;
    static const STOPPAIR* const m_StopList_v3;
    static const int m_nStopListSize_v3;
    static const DWORD* const m_WhiteList_v3;
    static const int m_nWhiteListSize_v3;

private:
    int LoadModule(const char* moduleName);
    int BindFunctions();
    int OpenKit(const unsigned char* mainDictionary, const unsigned char* userDictionary);
    void Release();

    // The kit's WFLexForm of the kind into entries; count holds the capacity
    // on input. A count above the capacity is cut to it.
    int CallLexForm(const char* word, unsigned short* count, WFENTRY* entries);
    // WFAllForms of (lemma, pos) at cursor within limit; cursor moves to the
    // new end only on success, else the list ends at cursor as before.
    int AppendForms(const char* lemma, int32_t pos, char*& cursor, char* limit);

    // The cleaning steps of _LexForm, in the order they run.
    int RetryWithE(const char* word, int firstResult);
    void Remap();
    void DropParticiplesAfterVerb();
    void DropReflexiveDuplicates();
    void DropDuplicateIds();
    int Filter(bool hyphenated);

    bool InWhiteList(DWORD id) const;
    bool HasEntryWithId(DWORD id) const;
    bool HasEntry(int pos, const char* text, size_t length) const;

    int m_kind = 0;
    int m_handle = 0;                  // kit handle; 0 while none
    _LexForms m_forms;
    char* m_textBuffers = nullptr;     // WF_MAX_ENTRIES buffers of kTextSize bytes

    PFN_WFInit m_WFInit = nullptr;
    PFN_WFOpenMdt m_WFOpenMdt = nullptr;
    PFN_WFOpenUdr m_WFOpenUdr = nullptr;
    PFN_WFLexForm12 m_WFLexForm12 = nullptr;  // kinds 1 and 2
    PFN_WFLexForm3 m_WFLexForm3 = nullptr;    // kind 3
    PFN_WFAllForms m_WFAllForms = nullptr;    // kind 3
    PFN_WFClose m_WFCloseMdt = nullptr;
    PFN_WFClose m_WFCloseUdr = nullptr;
    PFN_WFClose m_WFTerminate = nullptr;

    HMODULE m_module = nullptr;

    const STOPPAIR* m_stopList = nullptr;
    int m_nStopList = 0;
    const DWORD* m_whiteList = nullptr;
    int m_nWhiteList = 0;

    ClHash<unsigned int>* m_tableA = nullptr;  // kit id -> id
    ClHash<unsigned int>* m_tableB = nullptr;  // id -> {pos, text}
    ClHash<unsigned int>* m_tableC = nullptr;  // id -> further lexemes
};
