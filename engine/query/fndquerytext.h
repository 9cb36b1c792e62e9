// ClFndQueryText: the full-text query a user typed, turned into the query of
// the search evaluation. Parse rewrites its compounds, reads it into a
// three-valued logic tree (near binds tighter than or, or tighter than and;
// each left to right), resolves each word through the word-form dictionary
// into word leaves (one per indexed word it stands for, or-joined with
// their synonyms), and converts the tree into a ClQuery of word iterators
// (ClSchIWord). It keeps the words that were not found or not looked up,
// and answers where the query's words stand in one document.
//
// A query is capped: at most kMaxNesting brackets inside one another and
// kMaxOperands words and bracket groups in all; past either Parse answers
// the internal error, before the tree, the conversions and the evaluation
// have to recurse through a tree that deep.
//
// Ownership: the word leaves, the tree and the query belong to this object
// until the next Parse, Reset, Empty or the destructor; a ClQuery handed to
// a search holds iterators that step these leaves, so the query text must
// outlive the search. The dictionary and the word index store are counted
// references. GUI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/model/coord.h"
#include "common/model/docid.h"
#include "common/model/fndlogicnode.h"
#include "common/model/query.h"
#include "engine/query/fndnearfilter.h"
#include "engine/query/fndneartree.h"
#include "platform/framework/archive.h"
#include "platform/framework/collections.h"
#include "platform/framework/cstring.h"

class ACCESS_MORPH;
class FULL_REF_BOOK_ID_ARR;
class FULL_REF_BOOK_ID_ARR_PTR;
class MORPH_DICT;

enum EnFndParseRC : int {
    FND_PARSE_OK = 0,
    FND_PARSE_INTERNAL = 1,
    FND_PARSE_SYNTAX = 2,
    FND_PARSE_CHARACTER = 3,  // not produced here: the storage objects' own
    FND_PARSE_BRACKET = 4,
    FND_PARSE_TOO_MANY = 5,   // parsed; a template word matched too many words
    FND_PARSE_NOT_FOUND = 6,  // parsed; some words missing, the rest still finds
    FND_PARSE_EMPTY = 7,
    FND_PARSE_MEANINGLESS = 8,  // some words missing, the rest finds nothing
};

class ClFndQueryText {
public:
    static constexpr int kMaxNesting = 256;
    static constexpr int kMaxOperands = 1000;
    // The ids one word may stand for; a template matching more uses these.
    static constexpr int kMaxWordIds = 100;

    ClFndQueryText();
    ClFndQueryText(const ClFndQueryText&) = delete;
    ClFndQueryText& operator=(const ClFndQueryText&) = delete;
    ~ClFndQueryText();

    // Takes a reference on each (either may be null), dropping the old ones.
    void SetDB(MORPH_DICT* dict, ACCESS_MORPH* wordIndex);

    // strict: a missing word makes its place false (searching); without,
    // missing words are left out (recomputing positions).
    EnFndParseRC Parse(bool strict);
    // Forgets the parse: message, tree, leaves, lists, query, near flag.
    void Reset();
    // No text, no refinement, no parse.
    void Empty();
    bool IsEmpty() const { return m_strQuery.IsEmpty() && m_dwRefine == 0; }
    bool IsNear() const { return m_bNear; }

    // 1 with the positions of the query's words in document id put into
    // coords (emptied first; none is a valid answer); 0 for document 0 (coords
    // untouched), without coords, when the query cannot be re-parsed or
    // brought into near groups, or when nothing was parsed. reparse: Parse
    // without strict first; else the tree of the last parse is used.
    int GetCoordinates(ClDocId id, A_COORD* coords, int reparse);
    // The text in the archive's string form, then m_dwRefine as u32.
    void SerializeObj(CArchive& ar);
    // Appends the format resource id of the current resource module, filled
    // with words joined by ", ", to message (after a line break when the
    // message is not empty). 0 for no words or an empty formatted text.
    static int GetParseErrMsg(UINT id, CString& message, const CStringArray& words);
    // Sets the class-wide flag for showing parsed trees, which nothing in
    // the system reads.
    static void SetShowTree(bool show) { m_bShowTree = show; }

    // The parsed tree (null before a parse that built one).
    const ClFndLogicNode* TestTree() const { return m_pTree; }

    // Word resolution, called by the parser for each word token as it is
    // read: node becomes the word's leaves or-joined (with synonyms), the
    // constant false, or empty. False when the word cannot be a word (a
    // '*' before its end); warning is set for a template that matched too
    // many words.
    bool ResolveWord(const std::string& word, bool exact, ClFndLogicNode* node, bool* warning);

    CString m_strQuery;
    uint32_t m_dwRefine = 0;
    uint32_t m_dwDistance = 0;
    ClFndWordObjArr m_arrLeaves;  // owned
    CStringArray m_arrNotFound;
    CStringArray m_arrUnresolved;
    CString m_strErrMsg;
    ClQuery m_Query;
    // The distance tests of the parsed query, for the documents it finds;
    // built only for a query with nearness (IsNear), else empty (it passes
    // every document).
    ClFndNearFilter m_NearFilter;

protected:
    ClQuery ConvertQuery(const ClFndLogicNode& node);
    // The alternatives of a run of ORs, [first, last), as a balanced tree.
    ClQuery ConvertAlternatives(const std::vector<const ClFndLogicNode*>& alternatives, size_t first, size_t last);
    // A run of ORs over words only, as a chain of ORs.
    ClQuery ConvertWords(const std::vector<const ClFndLogicNode*>& words);
    // An AND or a near group over its two operands as they stand.
    ClQuery ConvertPair(const ClFndLogicNode& node);
    // An AND; run: the first of its run of ANDs, which may be reordered.
    ClQuery ConvertAnd(const ClFndLogicNode& node, bool run);
    // The operands of a run of ANDs, in that order, as a chain of ANDs;
    // those from plain on are sought where the ones before meet, and a
    // near group among them is walked as its rarest word.
    ClQuery ConvertConjuncts(const std::vector<const ClFndLogicNode*>& operands, size_t plain);
    // The member of a near group whose word has the shortest list, its
    // stream made; null when a member is no single word of the word index
    // (the group is then walked whole).
    static const ClFndLogicNode* RarestMember(const ClFndLogicNode& group);
    // The word leaves among the operands of tree's run of ANDs, which the
    // converted query's walk stands on at every document it brings (none
    // for a refined search).
    std::vector<const ClFndLogicObj*> WalkedWords(const ClFndLogicNode& tree) const;
    // A new word iterator over a leaf's word; null when none can be made.
    static IUnknown* NewWordIterator(const ClFndLogicNode& leaf);
    static FULL_REF_BOOK_ID_ARR_PTR* FndCreateArrPtr(ClFndLogicNode* node);
    static FULL_REF_BOOK_ID_ARR* FndCreateArr(ClFndLogicNode* node);

private:
    void DeleteLeaves();
    // Appends word to list unless it is there already (ignoring case).
    static void AddOnce(CStringArray& list, const std::string& word);

    MORPH_DICT* m_pMorphDict = nullptr;
    ACCESS_MORPH* m_pWordIndex = nullptr;
    ClFndLogicNode* m_pTree = nullptr;
    bool m_bSynonyms = true;
    bool m_bStrict = false;
    bool m_bNear = false;
    // While converting operands sought after others: near groups are
    // walked as their rarest word (ConvertConjuncts).
    bool m_bGroupsByRarest = false;

    static bool m_bShowTree;
};
