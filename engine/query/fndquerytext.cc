#include "engine/query/fndquerytext.h"

#include <algorithm>
#include <utility>

#include "classlib/services/srvinidata.h"
#include "engine/wordindex/accessmorph.h"
#include "engine/query/fndqueryparser.h"
#include "engine/query/fndwordobj.h"
#include "engine/wordindex/morphdict.h"
#include "engine/wordindex/morphfilecon.h"
#include "engine/query/schiword.h"

bool ClFndQueryText::m_bShowTree = false;

ClFndQueryText::ClFndQueryText() = default;

ClFndQueryText::~ClFndQueryText()
{
    Reset();
    SetDB(nullptr, nullptr);
}

void ClFndQueryText::SetDB(MORPH_DICT* dict, ACCESS_MORPH* wordIndex)
{
    // The new references first, so that passing the ones held keeps them.
    if (dict != nullptr)
        dict->AddRef();
    if (wordIndex != nullptr)
        wordIndex->AddRef();
    if (m_pWordIndex != nullptr)
        m_pWordIndex->Release();
    if (m_pMorphDict != nullptr)
        m_pMorphDict->Release();
    m_pMorphDict = dict;
    m_pWordIndex = wordIndex;
}

void ClFndQueryText::Reset()
{
    m_strErrMsg.Empty();
    // The query's iterators, the distance tests and the tree point at the
    // leaves: they go first.
    m_Query.Empty();
    m_NearFilter.ClearLeaves();
    delete m_pTree;
    m_pTree = nullptr;
    DeleteLeaves();
    m_arrNotFound.RemoveAll();
    m_arrUnresolved.RemoveAll();
    m_bNear = false;
}

void ClFndQueryText::Empty()
{
    m_strQuery.Empty();
    m_dwRefine = 0;
    Reset();
}

void ClFndQueryText::DeleteLeaves()
{
    for (INT_PTR i = 0; i < m_arrLeaves.GetSize(); ++i)
        delete m_arrLeaves[i];
    m_arrLeaves.RemoveAll();
}

EnFndParseRC ClFndQueryText::Parse(bool strict)
{
    Reset();
    m_bStrict = strict;
    ClFndQueryParser parser(this, FndRewriteHyphens(m_strQuery.GetString()));
    if (!parser.Parse()) {
        if (!parser.IsError())
            return FND_PARSE_INTERNAL;
        m_strErrMsg = parser.GetMessage().c_str();
        return static_cast<EnFndParseRC>(parser.GetCode());
    }
    m_pTree = new ClFndLogicNode(std::move(parser.GetTree()));
    m_pTree->Update(1, nullptr);
    m_pTree->Simplify();

    m_bNear = false;
    m_Query = ConvertQuery(*m_pTree);
    // Only a query with nearness is checked against its near filter; for
    // any other the filter would be built for nothing, and it stays empty.
    if (m_bNear && !m_NearFilter.Build(*m_pTree, ClFndLogicNode(), WalkedWords(*m_pTree)))
        return FND_PARSE_INTERNAL;

    if (m_strQuery.IsEmpty() && m_dwRefine == 0)
        return FND_PARSE_EMPTY;
    if (m_arrNotFound.GetSize() > 0)
        return !m_Query.IsEmpty() && m_Query.GetType() != FND_OP_FALSE ? FND_PARSE_NOT_FOUND : FND_PARSE_MEANINGLESS;
    m_strErrMsg = parser.GetMessage().c_str();
    return static_cast<EnFndParseRC>(parser.GetCode());
}

namespace {

// The operands of the run of op (OR or AND) directly under node, in order;
// an operand that is missing stands as the empty query, as it does in a
// single operator.
void CollectRun(const ClFndLogicNode& node, BYTE op, std::vector<const ClFndLogicNode*>* operands)
{
    for (const ClFndLogicNode* operand : {node.GetOp1(), node.GetOp2()}) {
        if (operand != nullptr && !operand->IsLeaf() && operand->GetOp() == op)
            CollectRun(*operand, op, operands);
        else
            operands->push_back(operand);
    }
}

// Whether node is a run of ORs with something other than a word among its
// alternatives: a word's synonym of several words, a near group.
bool HasGroupAlternative(const ClFndLogicNode* node)
{
    if (node == nullptr || node->IsLeaf() || node->GetOp() != ClFndLogicNode::OP_OR)
        return false;
    std::vector<const ClFndLogicNode*> alternatives;
    CollectRun(*node, ClFndLogicNode::OP_OR, &alternatives);
    return std::any_of(alternatives.begin(), alternatives.end(), [](const ClFndLogicNode* alternative) {
        return alternative != nullptr && !alternative->IsLeaf() && alternative->GetOp() != ClFndLogicNode::OP_NONE;
    });
}

}  // namespace

std::vector<const ClFndLogicObj*> ClFndQueryText::WalkedWords(const ClFndLogicNode& tree) const
{
    std::vector<const ClFndLogicObj*> words;
    // A refined search's documents carry the refinement where the words'
    // tests look: only an unrefined one's are taken as the walk leaves them.
    if (m_dwRefine != 0 || tree.IsLeaf() || tree.GetOp() != ClFndLogicNode::OP_AND)
        return words;
    // Every operand of the tree's run of ANDs is an operand of the
    // converted query's AND, however it is ordered: a single word among
    // them is stepped onto every document the walk brings.
    std::vector<const ClFndLogicNode*> operands;
    CollectRun(tree, ClFndLogicNode::OP_AND, &operands);
    for (const ClFndLogicNode* operand : operands)
        if (operand != nullptr && operand->IsLeaf())
            words.push_back(operand->GetObj());
    return words;
}

IUnknown* ClFndQueryText::NewWordIterator(const ClFndLogicNode& leaf)
{
    // Every leaf of a parsed tree is one of this text's word leaves.
    auto* word = static_cast<ClFndWordObj*>(leaf.GetObj());
    // Made here, not through the run-time class: every word of every query
    // makes one, and the class is known. As a creation by class would, the
    // iterator goes away through its own final release when its init fails.
    auto* made = new ClSchIWord;
    auto* init = static_cast<ISrvInitInstance*>(made->GetInterface(&IID_ISrvInitInstance));
    if (!init || FAILED(init->Init(reinterpret_cast<LPBYTE>(word), 0))) {
        made->InternalRelease();
        return nullptr;
    }
    // The creation reference becomes the caller's.
    return made->GetInterface(&IID_IUnknown);
}

ClQuery ClFndQueryText::ConvertQuery(const ClFndLogicNode& node)
{
    if (node.IsLeaf()) {
        IUnknown* iterator = NewWordIterator(node);
        if (iterator == nullptr)
            return ClQuery(false);
        ClQuery leaf(iterator);
        iterator->Release();
        return leaf;
    }
    const BYTE op = node.GetOp();
    if (op == ClFndLogicNode::OP_NONE)
        return node.GetState() > 0 ? ClQuery(true) : node.GetState() < 0 ? ClQuery(false) : ClQuery();
    if (op != ClFndLogicNode::OP_AND && op != ClFndLogicNode::OP_OR && op != ClFndLogicNode::OP_PLUS)
        return ClQuery();
    if (op == ClFndLogicNode::OP_PLUS) {
        m_bNear = true;
        if (m_bGroupsByRarest)
            if (const ClFndLogicNode* word = RarestMember(node))
                return ConvertQuery(*word);
    }
    if (op == ClFndLogicNode::OP_OR) {
        // A word's forms and synonyms come as a long one-sided run of ORs:
        // balanced, finding the next document of the run takes steps in
        // proportion to its depth, the logarithm of its length.
        std::vector<const ClFndLogicNode*> alternatives;
        CollectRun(node, ClFndLogicNode::OP_OR, &alternatives);
        // Words only: the evaluation steps their streams as one list
        // whatever shape the ORs have, and a chain is built without
        // copying half the run again at every level.
        if (std::all_of(alternatives.begin(), alternatives.end(),
                        [](const ClFndLogicNode* alternative) { return alternative != nullptr && alternative->IsLeaf(); }))
            return ConvertWords(alternatives);
        return ConvertAlternatives(alternatives, 0, alternatives.size());
    }
    if (op == ClFndLogicNode::OP_AND)
        return ConvertAnd(node, true);
    return ConvertPair(node);
}

ClQuery ClFndQueryText::ConvertPair(const ClFndLogicNode& node)
{
    // An AND's operand within its run was looked at with the run.
    auto convert = [this, &node](const ClFndLogicNode* operand) {
        if (operand == nullptr)
            return ClQuery();
        if (node.GetOp() == ClFndLogicNode::OP_AND && !operand->IsLeaf() && operand->GetOp() == ClFndLogicNode::OP_AND)
            return ConvertAnd(*operand, false);
        return ConvertQuery(*operand);
    };
    ClQuery query = convert(node.GetOp1());
    // The assignment form takes both operands' trees over: the same query
    // as the value form, without copying either side.
    query &= convert(node.GetOp2());
    return query;
}

ClQuery ClFndQueryText::ConvertAnd(const ClFndLogicNode& node, bool run)
{
    if (run) {
        // An AND leads with its left operand, and the evaluation steps an
        // operand only to where the others stand. An OR whose alternatives
        // hold a group of words (a synonym of two words) finds its next
        // document only by walking the group's words to a document they
        // share. Two plain operands or more find their meetings among
        // themselves, fewer than either has, so the OR is sought last,
        // only where they agree: the same documents, fewer steps. A single
        // plain word has no meetings of its own to offer (each of its
        // documents is one step away), and the order stays as typed. The
        // others keep their order and, when no operand moves, the run its
        // shape.
        std::vector<const ClFndLogicNode*> operands;
        CollectRun(node, ClFndLogicNode::OP_AND, &operands);
        const auto groups = std::stable_partition(operands.begin(), operands.end(), [](const ClFndLogicNode* operand) {
            return !HasGroupAlternative(operand);
        });
        if (groups - operands.begin() >= 2 && groups != operands.end())
            return ConvertConjuncts(operands, static_cast<size_t>(groups - operands.begin()));
    }
    return ConvertPair(node);
}

ClQuery ClFndQueryText::ConvertConjuncts(const std::vector<const ClFndLogicNode*>& operands, size_t plain)
{
    ClQuery query = operands.front() != nullptr ? ConvertQuery(*operands.front()) : ClQuery();
    const bool byRarest = m_bGroupsByRarest;
    for (size_t i = 1; i < operands.size(); ++i) {
        // Sought only where the plain operands meet, a group's place is
        // held by its rarest word: the near filter, which every document
        // of a query with nearness passes, reads the group's other words
        // there. Their walk would leapfrog long lists for the few
        // documents the plain operands leave.
        m_bGroupsByRarest = byRarest || i >= plain;
        query &= operands[i] != nullptr ? ConvertQuery(*operands[i]) : ClQuery();
    }
    m_bGroupsByRarest = byRarest;
    return query;
}

const ClFndLogicNode* ClFndQueryText::RarestMember(const ClFndLogicNode& group)
{
    std::vector<const ClFndLogicNode*> members;
    CollectRun(group, ClFndLogicNode::OP_PLUS, &members);
    const ClFndLogicNode* rarest = nullptr;
    int32_t least = 0;
    for (const ClFndLogicNode* member : members) {
        if (member == nullptr || !member->IsLeaf())
            return nullptr;
        // Made here as the word's iterator and the near filter make it.
        auto* word = static_cast<ClFndWordObj*>(member->GetObj());
        SEARCH_CONECTION& con = word->GetCon();
        const FULL_REF_BOOK_ID& id = word->GetId();
        if (!con.HasStream() && !con.CreateCon(id.GetAccDocBase(), id, id.GetField(), nullptr))
            return nullptr;
        const MORPH_FILE_CON* stream = con.GetWordStream();
        if (stream == nullptr)
            return nullptr;
        if (rarest == nullptr || stream->GetCount() < least) {
            rarest = member;
            least = stream->GetCount();
        }
    }
    return rarest;
}

ClQuery ClFndQueryText::ConvertAlternatives(const std::vector<const ClFndLogicNode*>& alternatives, size_t first,
                                            size_t last)
{
    if (last - first == 1)
        return alternatives[first] != nullptr ? ConvertQuery(*alternatives[first]) : ClQuery();
    const size_t middle = first + (last - first) / 2;
    ClQuery query = ConvertAlternatives(alternatives, first, middle);
    query |= ConvertAlternatives(alternatives, middle, last);
    return query;
}

ClQuery ClFndQueryText::ConvertWords(const std::vector<const ClFndLogicNode*>& words)
{
    ClQuery query = ConvertQuery(*words.front());
    for (size_t i = 1; i < words.size(); ++i) {
        if (IUnknown* iterator = NewWordIterator(*words[i])) {
            query |= iterator;
            iterator->Release();
        } else {
            query |= false;
        }
    }
    return query;
}
