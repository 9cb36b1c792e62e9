/*
 * Turns one near group, or a lone word, into the chains of a DB_QUERY, which later answers the
 * distance test. The chains only point at the word leaves' connections, so nothing here frees
 * them.
 */
#include "engine/query/fnddistfilter.h"

#include <vector>

#include "engine/query/fndneartree.h"
#include "engine/query/fndwordobj.h"

ClFndDistFilter::ClFndDistFilter() : m_query(nullptr) {}

ClFndDistFilter::~ClFndDistFilter() { m_query.ClearQuery(); }

bool ClFndDistFilter::AddWord(const ClFndLogicNode* node, CHAIN_CONJUNCTION* chain)
{
    auto* word = node->IsLeaf() ? dynamic_cast<ClFndWordObj*>(node->GetObj()) : nullptr;
    return word && chain->AddNewElement(word->GetId(), &word->GetCon());
}

int ClFndDistFilter::Build(ClFndLogicNode* node)
{
    if (!node)
        return 0;
    std::vector<ClFndLogicNode*> members;
    if (node->GetOp() == ClFndNearTree::OP_NEAR)
        ClFndNearTree::CollectMembers(node, &members);
    else if (!node->IsEmpty())
        members.push_back(node);
    // One chain object serves all members, since the query keeps its own copy. For a near (b or c)
    // it adds two chains, holding one and two connections.
    CHAIN_CONJUNCTION chain;
    std::vector<ClFndLogicNode*> leaves;
    for (ClFndLogicNode* member : members) {
        chain.RemoveAll();
        if (member->GetOp() == ClFndLogicNode::OP_OR) {
            leaves.clear();
            ClFndNearTree::CollectMembers(member, &leaves);
            for (const ClFndLogicNode* leaf : leaves)
                if (!AddWord(leaf, &chain))
                    return 0;
        } else if (!AddWord(member, &chain)) {
            return 0;
        }
        if (chain.GetSize() > 0)
            m_query.AddChainConjunction(&chain, 0);
    }
    m_bAlone = m_query.GetNumberChain(0) == 1;
    // A leaf node is its own single member, so chain still holds that word's connections here.
    if (m_bAlone && node->IsLeaf() && chain.GetSize() == 1)
        m_pWord = node->GetObj();
    return 1;
}
