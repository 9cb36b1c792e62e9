// MORPH_DICT: turns a query word into the ids of the words of a base's word
// index that a query looks for: the ids of its normal forms (from the
// word-form kit) that the index holds; for a word the kit does not know,
// the word itself looked up literally, lower-cased; for a template word
// ending in '*', every indexed word that begins with the part before the
// '*', up to a cap. It also holds the base's synonym dictionary.
//
// Without a main dictionary no kit is loaded, and every word counts as
// unknown to the kit: it is looked up literally. The kit's answer for a
// word is kept until the kit is loaded again or closed; whether the index
// holds a form is asked at every lookup, as the index may change.
//
// Lifetime: made with new by the word dictionary store (count 1), shared
// with AddRef and Release; the last Release deletes it, which unloads the
// kit and closes the synonyms. The word index is borrowed (no reference)
// and must outlive every lookup. Not copyable: the kit loader and the
// synonym dictionary have one owner. GUI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/zezo.h"
#include "engine/wordindex/accdict.h"
#include "engine/wordindex/artgloss.h"
#include "engine/wordindex/fndsyn.h"
#include "engine/store/refbookid.h"
#include "platform/win/hresult.h"

class MORPH_DICT : public ACC_DICT {
public:
    MORPH_DICT() = default;
    MORPH_DICT(const MORPH_DICT&) = delete;
    MORPH_DICT& operator=(const MORPH_DICT&) = delete;
    ~MORPH_DICT() override;

    // Loads the kit when a main dictionary is named, then opens the
    // synonyms read-only when a folder is named. 1, or 0 when either fails.
    int InitDicts(const tagINIT_DICTS_PARM* parm) override;
    // Makes an empty synonym dictionary in the parameters' folder.
    int CreateSynDict(const tagINIT_DICTS_PARM* parm) override;
    void CloseDicts() override;
    // Empties ids and fills it with the word's ids, each with the word
    // index as its store; a closed index leaves ids untouched (-1).
    ACC_DICT_RESULT GetIdlArr(const char* word, FULL_REF_BOOK_ID_ARR* ids, int max) override;
    void SetWordIndex(ACCESS_FOLDER* index) override { m_wordIndex = index; }
    ClFndSyn* GetFndSyn() override;

    int32_t AddRef() { return ++m_refCount; }
    // The new count; at 0 or below the dictionary is deleted.
    int32_t Release();
    ClZezo* GetZezo() const { return m_zezo; }

    // The normal forms of word into gloss (emptied first when clear is set).
    ACC_DICT_RESULT GetNormForms(ART_GLOSS* gloss, const char* word, int clear);
    // Appends one entry per normal form of the entry's word (0), or the
    // entry itself when the kit has none or no kit is loaded (1); 4 when the
    // kit refused the word or there is no gloss.
    ACC_DICT_RESULT AddNormForms(ART_GLOSS* gloss, const MORPH_INFO& word);
    // The template walk's step: appends the word at handle; 1 while fewer
    // than max ids are collected.
    int AddTemplateWord(uint32_t handle, FULL_REF_BOOK_ID_ARR* ids, int max);

private:
    // What the kit says of a word: ACC_DICT_FOUND with its normal forms'
    // ids, ACC_DICT_UNKNOWN (no forms, or no kit loaded) with none, or
    // ACC_DICT_KIT_FAILED (refused).
    struct ClKitAnswer {
        ACC_DICT_RESULT m_result = ACC_DICT_UNKNOWN;
        std::vector<sBOOK_ID> m_ids;
    };
    // The kit's answer for word, asked once while the kit stays loaded;
    // valid until the next call.
    const ClKitAnswer& KitAnswerOf(const char* word);
    bool IndexOpen() const;
    // The id of the lower-cased word in the index; the empty id.
    REF_BOOK_ID FindSimbChain(const char* word);
    int FindTemplateWord(const char* word, FULL_REF_BOOK_ID_ARR* ids, int max);
    int OpenSynDict(const char* folder);

    // The low bits of the flags while the kit is open, and the synonyms' bit.
    static constexpr uint32_t kKitOpen = 3;
    static constexpr uint32_t kSynOpen = 4;

    ClZezo* m_zezo = nullptr;
    ACCESS_FOLDER* m_wordIndex = nullptr;
    uint32_t m_flags = 0;
    ClFndSynDB m_syn;
    // The words whose answers are kept; past it, the memo starts over.
    static constexpr size_t kKeptAnswers = 4096;
    std::unordered_map<std::string, ClKitAnswer> m_kitAnswers;
    int32_t m_refCount = 1;
};

// A new dictionary (count 1) resolving words against index and initialised
// with parm; null, nothing kept, when the initialisation fails.
MORPH_DICT* MorphDictOpen(ACCESS_FOLDER* index, const tagINIT_DICTS_PARM* parm);
// Hands out dict with one more reference: S_OK; none and E_FAIL without it.
HRESULT MorphDictHandOut(MORPH_DICT* dict, MORPH_DICT** out);
