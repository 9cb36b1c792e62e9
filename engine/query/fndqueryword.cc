// Word resolution of the query text: a typed word becomes the word leaves
// of the indexed words it stands for.
#include "engine/wordindex/accessmorph.h"
#include "engine/query/fndneartree.h"
#include "engine/query/fndquerylex.h"
#include "engine/query/fndquerytext.h"
#include "engine/wordindex/fndsyn.h"
#include "engine/query/fndwordobj.h"
#include "engine/wordindex/morphdict.h"

void ClFndQueryText::AddOnce(CStringArray& list, const std::string& word)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i].CompareNoCase(word.c_str()) == 0)
            return;
    list.Add(word.c_str());
}

bool ClFndQueryText::ResolveWord(const std::string& word, bool exact, ClFndLogicNode* node, bool* warning)
{
    node->RemoveAll(1);
    *warning = false;
    if (word.empty())
        return true;  // quotes alone: nothing to look for
    if (word == "*" || word == "-") {
        m_arrUnresolved.Add(word.c_str());
        return true;
    }
    const size_t star = word.find('*');
    if (star != std::string::npos && star + 1 != word.size()) {
        m_arrNotFound.Add(word.c_str());
        return false;
    }

    FULL_REF_BOOK_ID_ARR ids;
    const ACC_DICT_RESULT result =
        m_pMorphDict != nullptr ? m_pMorphDict->GetIdlArr(word.c_str(), &ids, kMaxWordIds) : ACC_DICT_CLOSED;
    // A compound split into its parts stays out of the lists: its parts
    // are read as words of their own and listed when missing. Any other
    // word, one with a '-' the text kept whole included, is listed, so
    // that a strict query it empties says why.
    if (!FndIsSplitCompound(word)) {
        if (result == ACC_DICT_KIT_FAILED)
            AddOnce(m_arrUnresolved, word);
        else if (ids.GetSize() == 0)
            AddOnce(m_arrNotFound, word);
    }
    if (ids.GetSize() == 0) {
        if (m_bStrict && result != ACC_DICT_KIT_FAILED)
            *node = ClFndLogicNode(false);
        return true;
    }

    ClFndSyn* synonyms = m_bSynonyms && !exact ? m_pMorphDict->GetFndSyn() : nullptr;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        auto* leaf = new ClFndWordObj(ids[i], m_pWordIndex, m_dwRefine, exact);
        leaf->GetCon().SetText(word.c_str());
        m_arrLeaves.Add(leaf);
        if (i == 0)
            *node = ClFndLogicNode(*leaf);
        else
            *node |= new ClFndLogicNode(*leaf);
        if (synonyms == nullptr)
            continue;
        const ClFndSynObj key(ids[i].GetHightId(), ids[i].GetLowId(), false);
        const ClFndSynTree* tree = synonyms->GetKept(key);
        if (tree == nullptr)
            continue;
        if (ClFndNearTree* near = ClFndNearTree::SynToNear(tree, m_pWordIndex, m_dwRefine, &m_arrLeaves))
            *node |= near;
    }
    *warning = result == ACC_DICT_TOO_MANY;
    return true;
}
