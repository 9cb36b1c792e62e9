// The dictionary interface of the word dictionary store: the parameters it
// is opened with and the resolution of a query word into word ids. The
// word-form dictionary (engine/wordindex/morphdict.h) implements it.
#pragma once

#include <cstdint>

#include "platform/framework/cstring.h"

class ACCESS_FOLDER;
class ClFndSyn;
class FULL_REF_BOOK_ID_ARR;

// How a base's word index opens its dictionaries: the word-form kit's kind
// (1 until set) and the paths of the main and user dictionaries and of the
// synonym dictionary's folder (each empty when there is none).
struct tagINIT_DICTS_PARM {
    uint32_t m_kind = 1;
    CString m_mainDict;
    CString m_altDict;
    CString m_synDict;
};

// The outcome of resolving one word (see MORPH_DICT::GetIdlArr).
enum ACC_DICT_RESULT : int32_t {
    ACC_DICT_CLOSED = -1,       // no word index, or an error during a template lookup
    ACC_DICT_FOUND = 0,         // ids of indexed normal forms or template matches
    ACC_DICT_UNKNOWN = 1,       // unknown to the kit and not indexed literally
    ACC_DICT_NOT_INDEXED = 2,   // known, but no normal form indexed; or no template match
    ACC_DICT_LITERAL = 3,       // unknown to the kit, indexed literally
    ACC_DICT_KIT_FAILED = 4,    // the kit failed on the word
    ACC_DICT_TOO_MANY = 5,      // the template matched at least the cap
};

class ACC_DICT {
public:
    virtual ~ACC_DICT() = default;
    virtual int InitDicts(const tagINIT_DICTS_PARM* parm) = 0;
    virtual int CreateSynDict(const tagINIT_DICTS_PARM* parm) = 0;
    virtual void CloseDicts() = 0;
    virtual ACC_DICT_RESULT GetIdlArr(const char* word, FULL_REF_BOOK_ID_ARR* ids, int max) = 0;
    virtual void SetWordIndex(ACCESS_FOLDER* index) = 0;
    virtual ClFndSyn* GetFndSyn() { return nullptr; }
};
