#include "search/schnode.h"

#include "search/schanswer.h"
#include "search/schcontext.h"
#include "search/schfinderror.h"
#include "search/schleaf.h"
#include "search/schmonitor.h"
#include "search/schoperation.h"
#include "search/schormany.h"

namespace {

bool keepTwoOperandOrs = false;

// Appends node's stream leaves, reached through ORs, to out; false when
// something else stands among them.
bool CollectStreams(ClSchNode* node, std::vector<ClSchNode*>& out)
{
    if (ClSchLeaf* leaf = node->GetLeaf()) {
        if (!leaf->IsStream())
            return false;
        out.push_back(node);
        return true;
    }
    if (node->GetOperation() != FND_OP_OR)
        return false;
    if (!node->GetOperands().empty()) {
        out.insert(out.end(), node->GetOperands().begin(), node->GetOperands().end());
        return true;
    }
    return node->GetLeft() && node->GetRight() && CollectStreams(node->GetLeft(), out) &&
           CollectStreams(node->GetRight(), out);
}

}  // namespace

ClSchNode::~ClSchNode()
{
    DeleteChildren();
}

void ClSchNode::DeleteChildren()
{
    delete m_pLeft;
    delete m_pRight;
    m_pLeft = m_pRight = nullptr;
    for (ClSchNode* operand : m_operands)
        delete operand;
    m_operands.clear();
}

void ClSchNode::TestKeepTwoOperandOrs(bool keep)
{
    keepTwoOperandOrs = keep;
}

void ClSchNode::GatherStreams()
{
    std::vector<ClSchNode*> streams;
    if (keepTwoOperandOrs || !CollectStreams(this, streams) || streams.size() < 3)
        return;
    // The ORs between this node and the streams go; the streams stay.
    std::vector<ClSchNode*> joints{m_pLeft, m_pRight};
    m_pLeft = m_pRight = nullptr;
    while (!joints.empty()) {
        ClSchNode* joint = joints.back();
        joints.pop_back();
        if (!joint || joint->m_pLeaf)
            continue;
        joints.push_back(joint->m_pLeft);
        joints.push_back(joint->m_pRight);
        joint->m_pLeft = joint->m_pRight = nullptr;
        joint->m_operands.clear();
        delete joint;
    }
    for (ClSchNode* stream : streams)
        stream->m_nDepth = m_nDepth + 1;
    m_operands = std::move(streams);
}

void ClSchNode::SetError(int error)
{
    m_pContext->m_nError = error;
}

bool ClSchNode::Build(const ClQuery& query, ClSchContext* context, int depth)
{
    m_nDepth = depth;
    m_nOperation = query.GetType();
    m_pContext = context;
    m_current.SetUndef();
    // Until the build completes the node neither steps nor answers.
    m_nState = 0;
    m_bCanEnumerate = false;
    m_pLeaf = nullptr;
    DeleteChildren();

    if (IUnknown* object = query.GetBase()) {
        m_pLeaf = context->GetLeaf(object);
        object->Release();
        if (!m_pLeaf)
            return false;  // the object answers no search interface
        return Reset(false);
    }
    auto child = [&](const ClQuery& operand, ClSchNode*& node) {
        node = new ClSchNode;
        return node->Build(operand, context, depth + 1);
    };
    if (m_nOperation == FND_OP_NOT) {
        if (!query.GetOp1()) {
            SetError(ClFindError::ERR_BAD_TREE);
            return false;
        }
        // NOT x is every document of the base less x.
        if (!child(*query.GetOp1(), m_pRight) || !child(ClQuery(context->GetBase()), m_pLeft))
            return false;
        m_nOperation = FND_OP_SUB;
        return Reset(false);
    }
    if (query.GetOp1() && !child(*query.GetOp1(), m_pLeft))
        return false;
    if (query.GetOp2() && !child(*query.GetOp2(), m_pRight))
        return false;
    if (m_nOperation == FND_OP_OR)
        GatherStreams();
    return Reset(false);
}

bool ClSchNode::Reset(bool deep)
{
    m_current.SetUndef();
    m_bQueued = false;
    if (m_nOperation == FND_OP_TRUE || (m_nOperation == FND_OP_NONE && !m_pLeaf)) {
        m_nState = 1;
        m_bCanEnumerate = false;
        return true;
    }
    if (m_nOperation == FND_OP_FALSE) {
        m_nState = -1;
        m_bCanEnumerate = false;
        return true;
    }
    m_nState = 0;
    if (m_pLeaf) {
        if (!m_pLeaf->Reset()) {
            SetError(ClFindError::ERR_OBJECT_FAILED);
            return false;
        }
        m_bCanEnumerate = m_pLeaf->IsStream();
        return true;
    }
    if (!HasOperands()) {
        SetError(ClFindError::ERR_BAD_TREE);
        return false;
    }
    if (deep) {
        if (m_pLeft && (!m_pLeft->Reset(true) || !m_pRight->Reset(true)))
            return false;
        for (ClSchNode* operand : m_operands)
            if (!operand->Reset(true))
                return false;
    }
    return Combine();
}

bool ClSchNode::Combine()
{
    if (m_pLeaf || SchIsFinal(m_nState))
        return true;
    switch (m_nOperation) {
    case FND_OP_AND:
        CombineAnd();
        return true;
    case FND_OP_OR:
        CombineOr();
        return true;
    case FND_OP_SUB:
        CombineSub();
        return true;
    default:
        SetError(ClFindError::ERR_BAD_TREE);
        return false;
    }
}

void ClSchNode::CombineAnd()
{
    ClSchAnd::CombineAnd(*this);
}

void ClSchNode::CombineOr()
{
    if (m_operands.empty())
        ClSchOr::CombineOr(*this);
    else
        ClSchOrMany::Instance().Combine(*this);
}

void ClSchNode::CombineSub()
{
    ClSchSub::CombineSub(*this);
}

ClDocId ClSchNode::GetNext(ClDocId from, bool orEqual)
{
    if (ShouldStop()) {
        m_current.SetUndef();
        return m_current;
    }
    if (!m_bCanEnumerate || SchIsFinal(m_nState)) {
        SetError(ClFindError::ERR_OUT_OF_ORDER);
        m_current.SetUndef();
        return m_current;
    }
    if (!from.IsUndef() && !m_current.IsUndef()) {
        int order = m_pContext->Compare(from, m_current);
        if (order < 0)
            return m_current;  // already past from
        if (orEqual && order == 0)
            return m_pContext->GetMin(from, m_current);
    }
    if (!m_pLeaf && !HasOperands()) {
        // A tree whose build failed part-way.
        SetError(ClFindError::ERR_BAD_TREE);
        m_current.SetUndef();
        return m_current;
    }
    ClSchMonitor::OnEnter(GetMonitorKey(), m_current, from, orEqual ? 1 : 0);
    if (m_pLeaf) {
        StepLeaf(from, orEqual);
    } else {
        switch (m_nOperation) {
        case FND_OP_AND:
            StepAnd(from, orEqual);
            break;
        case FND_OP_OR:
            StepOr(from, orEqual);
            break;
        case FND_OP_SUB:
            StepSub(from, orEqual);
            break;
        default:
            SetError(ClFindError::ERR_BAD_TREE);
            m_current.SetUndef();
            break;
        }
    }
    ClSchMonitor::OnLeave(GetMonitorKey(), m_current, m_current);
    return Settled(from, orEqual);
}

ClDocId ClSchNode::StepStream(ClDocId from, bool orEqual)
{
    if (!ShouldStop()) {
        if (orEqual && m_pContext->Compare(from, m_current) == 0)
            return m_pContext->GetMin(from, m_current);
        ClSchMonitor::OnEnter(GetMonitorKey(), m_current, from, orEqual ? 1 : 0);
        StepLeaf(from, orEqual);
        ClSchMonitor::OnLeave(GetMonitorKey(), m_current, m_current);
    }
    return Settled(from, orEqual);
}

// Where a step ends: nowhere when the search was stopped meanwhile, and on
// an equal position the lesser of the two, as GetMin orders them.
ClDocId ClSchNode::Settled(ClDocId from, bool orEqual)
{
    if (ShouldStop()) {
        m_current.SetUndef();
        return m_current;
    }
    if (orEqual && m_pContext->Compare(from, m_current) == 0)
        return m_pContext->GetMin(from, m_current);
    return m_current;
}

void ClSchNode::StepLeaf(ClDocId from, bool orEqual)
{
    // Only the node of a stream leaf can enumerate (see Reset), and
    // GetNext steps only a node that can.
    // Within the field the node stands on, the later of its sub-position
    // and the one asked holds: the node never goes back inside its field,
    // and a caller that asks from the field's last sub-position moves the
    // stream past the field's other entries in one step.
    if (from.GetArtId() == m_current.GetArtId() && from.GetRefineFieldId() == m_current.GetRefineFieldId() &&
        (from.GetFieldId() & 0xFFFFu) < (m_current.GetFieldId() & 0xFFFFu))
        from = m_current;
    m_current = m_pLeaf->Advance(from, m_nState, orEqual);
    if (ShouldStop())
        return;
    if (!m_current.IsUndef()) {
        // A candidate needs its check, unless the leaf already vouches
        // for it: a stream whose object cannot check takes every position
        // it delivers, and a check would only say so again.
        if (m_nState != 2)
            m_nState = 0;
    } else if (m_pLeaf->IsExhausted()) {
        SetError(ClFindError::ERR_OBJECT_FAILED);
    } else {
        m_nState = -1;
        m_bCanEnumerate = false;
    }
}

void ClSchNode::StepAnd(ClDocId from, bool orEqual)
{
    ClSchAnd::Instance().Step(*this, from, orEqual);
}

void ClSchNode::StepOr(ClDocId from, bool orEqual)
{
    if (m_operands.empty())
        ClSchOr::Instance().Step(*this, from, orEqual);
    else
        ClSchOrMany::Instance().Step(*this, from, orEqual);
}

void ClSchNode::StepSub(ClDocId from, bool orEqual)
{
    ClSchSub::Instance().Step(*this, from, orEqual);
}

int ClSchNode::Check(ClDocId& pos)
{
    if (ShouldStop())
        return 0;
    if (SchIsFinal(m_nState))
        return m_nState;
    if (pos.IsUndef())
        return -2;
    if (!m_current.IsUndef()) {
        int order = m_pContext->Compare(pos, m_current);
        if (order < 0)
            return -2;
        if (order == 0 && m_nState != 0)
            return m_nState;
    }
    if (m_pLeaf) {
        ClSchMonitor::OnEnter(GetMonitorKey(), m_current, pos, 2);
        int answer = CheckLeaf(pos);
        ClSchMonitor::OnLeave(GetMonitorKey(), m_current, pos);
        return answer;
    }
    if (!HasOperands()) {
        SetError(ClFindError::ERR_BAD_TREE);
        return 0;
    }
    switch (m_nOperation) {
    case FND_OP_AND:
        return CheckAnd(pos);
    case FND_OP_OR:
        return CheckOr(pos);
    case FND_OP_SUB:
        return CheckSub(pos);
    default:
        SetError(ClFindError::ERR_BAD_TREE);
        return 0;
    }
}

int ClSchNode::CheckLeaf(ClDocId& pos)
{
    int answer = m_pLeaf->Check(pos);
    if (answer == 0) {
        SetError(ClFindError::ERR_OBJECT_FAILED);
        return 0;
    }
    if (ShouldStop())
        return 0;
    if (SchIsFinal(answer) || pos.IsUndef()) {
        m_nState = SchIsFinal(answer) ? answer : -1;
        m_bCanEnumerate = false;
        return answer;
    }
    int order = m_pContext->Compare(m_current, pos);
    if (order > 0) {
        SetError(ClFindError::ERR_OBJECT_FAILED);
        return 0;
    }
    m_nState = order == 0 ? answer : 2;
    return answer;
}

int ClSchNode::CheckAnd(ClDocId& pos)
{
    return ClSchAnd::Instance().Check(*this, pos);
}

int ClSchNode::CheckOr(ClDocId& pos)
{
    if (m_operands.empty())
        return ClSchOr::Instance().Check(*this, pos);
    return ClSchOrMany::Instance().Check(*this, pos);
}

int ClSchNode::CheckSub(ClDocId& pos)
{
    return ClSchSub::Instance().Check(*this, pos);
}
