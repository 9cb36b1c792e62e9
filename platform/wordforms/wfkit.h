// The word-form kit's C interface: the eight functions the kit loader binds
// by name from "Zezo_wf.so" (kind 1), "InWF32ML.so" (kind 2) and
// "InWF32ML_16.so" (kind 3), their result codes, the part-of-speech codes
// and the entry the kit fills for each lexeme.
//
// All text in and out is Windows-1251. Every function returns WF_OK (0) on
// success. A word without a lexeme gives WF_NO_LEXEME (7) when it is a word
// the dictionaries do not know and WF_NOT_A_WORD (9) when it cannot be a
// dictionary word at all (empty, too long, characters other than letters,
// '-' and '\''). The kit never returns 11 or 12: those belong to the loader.
//
// Handles are positive ints made by WFInit; 0 is never a handle. Calls on
// one handle are serialised by the kit; distinct handles are independent.
//
// Lexeme ids. An entry's id is a function of its lemma text and its part of
// speech only, never of the dictionary's line order, so that the word index,
// which stores these ids, stays valid across kit builds and dictionary
// updates that keep the lemma. Exactly:
//   h = 0x811C9DC5
//   for each byte b of the lemma, lowered by Cp1251FoldCase
//       (A-Z and 0xC0-0xDF plus 0x20, 0xA8 Ё to 0xB8 ё and the other
//       Cyrillic capital/small pairs of Windows-1251; other bytes unchanged):
//       h = (h XOR b) * 0x01000193 mod 2^32
//   for each of the 4 bytes of (uint32_t)pos, least significant first:
//       h = (h XOR byte) * 0x01000193 mod 2^32
//   id = h, or 1 when h is 0
// That is 32-bit FNV-1a over the lowered lemma followed by the part of
// speech. The entry's fourth word, the high part of the id, is 0 for every
// lexeme: the word index gives its literal words high part 1, so the two
// never meet. These values must never change once bases exist.
#pragma once

#include <cstdint>

// Result codes.
constexpr int WF_OK = 0;
constexpr int WF_ERR_ARGUMENT = 1;    // null pointer, unknown handle, bad mode or entry buffer
constexpr int WF_ERR_DICTIONARY = 2;  // a dictionary path is missing or cannot be loaded
constexpr int WF_ERR_NOT_OPEN = 3;    // no main dictionary is open on the handle
constexpr int WF_ERR_SPACE = 4;       // the caller's capacity is too small
constexpr int WF_ERR_INTERNAL = 5;    // the kit failed inside (out of memory)
constexpr int WF_NO_LEXEME = 7;       // the dictionaries do not know the word
constexpr int WF_NOT_A_WORD = 9;      // the text cannot be a dictionary word

// Every text buffer an entry points to holds WF_TEXT_SIZE bytes; the kit
// writes at most that many, the terminating NUL included, and leaves out a
// lemma that would not fit rather than cutting it.
constexpr int WF_TEXT_SIZE = 200;
// The most entries one WFLexForm call fills, whatever capacity is passed.
constexpr int WF_MAX_ENTRIES = 20;

// Part of speech. Codes 4, 5, 9 and 11-14 are the closed classes of
// function words; the kit reports them as ordinary entries and leaves it to
// the loader's rules to refuse them.
enum WFPOS : int32_t {
    WFPOS_UNKNOWN = -1,
    WFPOS_NOUN = 1,
    WFPOS_VERB = 2,                // infinitive lemma, reflexive verbs included
    WFPOS_ADJECTIVE = 3,
    WFPOS_PRONOUN = 4,             // я, он, кто, себя ...
    WFPOS_PREPOSITION = 5,
    WFPOS_OTHER = 6,               // an uninflected dictionary word: adverbs, indeclinable nouns, abbreviations
    WFPOS_PARTICIPLE = 8,          // active participles (бегущий, учащийся, читавший)
    WFPOS_CONJUNCTION = 9,
    WFPOS_PARTICLE = 11,
    WFPOS_INTERJECTION = 12,
    WFPOS_PRONOUN_ADJECTIVE = 13,  // мой, этот, который ...
    WFPOS_PRONOUN_ADVERB = 14,     // где, когда, так ...
};

// One lexeme as WFLexForm fills it. The caller owns text (WF_TEXT_SIZE
// bytes); the kit writes the lemma there and sets the other three fields.
struct WFENTRY {
    char* text;
    int32_t pos;      // a WFPOS value
    uint32_t id;      // lexeme id, see above
    uint32_t idHigh;  // high 16 bits of the word id; 0 for lexemes
};

// The functions, as the loader binds them by name. Each module exports all
// eight; only WFLexForm's shape differs between the kinds.

// WFInit: creates a kit instance and stores its handle.
typedef int (*PFN_WFInit)(int* handle);

// WFOpenMdt: opens the main dictionary. The path (Windows-1251, "\" or "/")
// must name an existing file. When it names a hunspell ".dic" or ".aff" whose
// partner exists, that pair is used; any other existing file stands for the
// kit's configured dictionary: the environment variable ORV_HUNSPELL_DICT
// naming the path of the pair without its extension, by default
// /usr/share/hunspell/ru_RU. Opening again replaces the dictionary.
typedef int (*PFN_WFOpenMdt)(int handle, const char* mainDictionary);

// WFOpenUdr: opens a user dictionary over the main one. The path must exist;
// a hunspell ".dic" adds its words (with the main dictionary's affix rules),
// any other file adds nothing. Needs an open main dictionary.
typedef int (*PFN_WFOpenUdr)(int handle, const char* userDictionary);

// WFLexForm: the lexemes of a word. *count holds the capacity of entries on
// input (at most WF_MAX_ENTRIES are used; 0 gives WF_ERR_SPACE) and the
// number filled on output, which is 0 whenever the result is not WF_OK.
// Kinds 1 and 2 take the first shape; kind 3 the second, whose *mode must
// be 1 (the lexemes of the word).
typedef int (*PFN_WFLexForm12)(int handle, const char* word, unsigned short* count, WFENTRY* entries);
typedef int (*PFN_WFLexForm3)(int handle, const char* word, int* mode, unsigned short* count,
                              WFENTRY* entries);

// WFAllForms: every form of the lexeme (lemma, pos) into output as
// NUL-terminated strings ended by an empty string, within capacity bytes.
// When they do not fit the result is WF_ERR_SPACE and output holds only the
// empty string (when capacity is at least 1). An unknown lexeme gives
// WF_NO_LEXEME.
typedef int (*PFN_WFAllForms)(int handle, const char* lemma, int pos, char* output, int capacity);

// WFCloseMdt closes the main dictionary (and with it the user dictionary),
// WFCloseUdr the user dictionary, WFTerminate everything and the handle.
typedef int (*PFN_WFClose)(int handle);
