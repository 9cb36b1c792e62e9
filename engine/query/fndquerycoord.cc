// Where the words of a query text stand in one document: the parsed tree
// brought into near groups, each group a list of words, each word the ids
// of its forms, asked of the word index.
#include <memory>

#include "classlib/services/errchain.h"
#include "engine/wordindex/accessmorph.h"
#include "engine/query/fndneartree.h"
#include "engine/query/fndquerytext.h"
#include "engine/query/fndwordobj.h"
#include "engine/store/refbookidgroups.h"

namespace {

// Each word array in a group belongs to that group alone, so the arrays go first and then the list
// that holds them.
void DeleteGroup(FULL_REF_BOOK_ID_ARR_PTR* group)
{
    for (INT_PTR i = 0; i < group->GetSize(); ++i)
        delete (*group)[i];
    delete group;
}

}  // namespace

// 0 means that the question could not be put (no document, no tree, a tree that will not take
// shape, no word index). 1 with empty coords is a valid answer, as for an empty tree. coords is
// emptied before the parse, so a failure after that leaves no old positions in it.
int ClFndQueryText::GetCoordinates(ClDocId id, A_COORD* coords, int reparse)
{
    if (id.GetArtId() == 0 || coords == nullptr)
        return 0;
    coords->SetSize(0);
    if (reparse) {
        const EnFndParseRC rc = Parse(false);
        // A parse that cut off a template's matches or missed a word still goes on to the tree
        // check below; other failures stop here.
        if (rc != FND_PARSE_OK && rc != FND_PARSE_TOO_MANY && rc != FND_PARSE_NOT_FOUND)
            return 0;
    }
    if (m_pTree == nullptr)
        return 0;
    ClFndNearTree near(*m_pTree);
    if (!near.ConvertLT())
        return 0;
    // The order matters: ConvertLT first lifts every and above the near nodes, so turning and into
    // or leaves near groups side by side. "a b & c" becomes (a b) | c, which gives the groups {a,
    // b} and {c}.
    near.ReplaceAnd();
    if (near.IsEmpty())
        return 1;

    FULL_REF_BOOK_ID_ARR3 groups;
    bool made = true;
    if (near.GetOp() == ClFndLogicNode::OP_OR) {
        for (ClFndLogicNode* member = near.GetFirstChild(); member != nullptr && made; member = near.GetNextChild()) {
            FULL_REF_BOOK_ID_ARR_PTR* group = FndCreateArrPtr(member);
            made = group != nullptr;
            if (made)
                groups.Add(group);
        }
    } else {
        FULL_REF_BOOK_ID_ARR_PTR* group = FndCreateArrPtr(&near);
        made = group != nullptr;
        if (made)
            groups.Add(group);
    }
    int result = 0;
    if (made && m_pWordIndex != nullptr) {
        // The low half of the document's field gives way to the refinement: field 0x00030007 with
        // refinement 2 asks for 0x00030002.
        const uint32_t field = (id.GetFieldId() & 0xFFFF0000u) | m_dwRefine;
        m_pWordIndex->GetCoord(id.GetArtId(), field, &groups, coords, m_dwDistance);
        CleareError();
        result = 1;
    }
    // Groups finished before a failed one are in the list too, so this loop runs on success and
    // failure alike.
    for (INT_PTR i = 0; i < groups.GetSize(); ++i)
        DeleteGroup(groups[i]);
    return result;
}

// The caller owns the group returned. A near node gives one entry per member, any other node a
// single entry; null when a member is neither a word nor an or of words.
FULL_REF_BOOK_ID_ARR_PTR* ClFndQueryText::FndCreateArrPtr(ClFndLogicNode* node)
{
    auto* group = new FULL_REF_BOOK_ID_ARR_PTR;
    if (node->GetOp() != ClFndNearTree::OP_NEAR) {
        FULL_REF_BOOK_ID_ARR* word = FndCreateArr(node);
        if (word == nullptr) {
            delete group;
            return nullptr;
        }
        group->Add(word);
        return group;
    }
    for (ClFndLogicNode* member = node->GetFirstChild(); member != nullptr; member = node->GetNextChild()) {
        FULL_REF_BOOK_ID_ARR* word = FndCreateArr(member);
        if (word == nullptr) {
            DeleteGroup(group);
            return nullptr;
        }
        group->Add(word);
    }
    return group;
}

// The ids of an or are alternatives for one place in the group. The casts are unchecked, so the
// tree's leaves must be ClFndWordObj.
FULL_REF_BOOK_ID_ARR* ClFndQueryText::FndCreateArr(ClFndLogicNode* node)
{
    auto forms = std::make_unique<FULL_REF_BOOK_ID_ARR>();
    if (node->IsLeaf()) {
        forms->Add(static_cast<const ClFndWordObj*>(node->GetObj())->GetId());
        return forms.release();
    }
    if (node->GetOp() != ClFndLogicNode::OP_OR)
        return nullptr;
    for (ClFndLogicNode* form = node->GetFirstChild(); form != nullptr; form = node->GetNextChild()) {
        if (!form->IsLeaf())
            return nullptr;
        forms->Add(static_cast<const ClFndWordObj*>(form->GetObj())->GetId());
    }
    return forms.release();
}
