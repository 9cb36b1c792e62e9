#include "engine/query/fndnearfilter.h"

#include <algorithm>
#include <utility>

ClFndNearFilter::~ClFndNearFilter() { ClearLeaves(); }

void ClFndNearFilter::ClearLeaves()
{
    m_plan.Clear();
    m_tree.DeleteFilters();
    m_tree.RemoveAll(1);
}

int ClFndNearFilter::Build(const ClFndLogicNode& include, const ClFndLogicNode& exclude,
                           const std::vector<const ClFndLogicObj*>& walked)
{
    ClearLeaves();
    ClFndFilterTree in;
    if (!in.Build(ClFndNearTree(include)))
        return 0;
    if (exclude.IsEmpty()) {
        // Nothing to exclude (a query text's own filter): in's tree, and
        // its list of filters, are the filter's as they stand.
        m_tree = std::move(in);
        m_tree.Update(1, nullptr);
        BuildPlan(walked);
        return 1;
    }
    ClFndFilterTree out;
    if (!out.Build(ClFndNearTree(exclude))) {
        in.DeleteFilters();
        return 0;
    }
    // The filters are listed before Update, which may leave some out of the
    // tree: the list still deletes them. The and is made in place: it takes
    // in's tree over, and the filter tree takes the and's, without copies,
    // as a plain tree, so that it lists the filters of both sides (a copy
    // of in would list in's alone).
    in &= new ClFndLogicNode(!out);
    ClFndLogicNode& joined = in;
    m_tree = ClFndFilterTree(std::move(joined));
    m_tree.Update(1, nullptr);
    BuildPlan(walked);
    return 1;
}

void ClFndNearFilter::BuildPlan(const std::vector<const ClFndLogicObj*>& walked)
{
    // A tree without a test or an operator, empty or a constant (which
    // the evaluation counts as undecided, as every node before its tests
    // run), passes every document: it gets no plan. A walked word's test
    // passes wherever it stands in the tree.
    std::vector<const ClFndDistFilter*> passed;
    for (const ClFndDistFilter* filter : m_tree.GetFilters())
        if (std::any_of(walked.begin(), walked.end(), [filter](const ClFndLogicObj* word) { return filter->IsTestOf(word); }))
            passed.push_back(filter);
    if (m_tree.IsLeaf() || m_tree.GetOp() != ClFndLogicNode::OP_NONE)
        m_plan.Build(m_tree, passed);
    // A tree of one test is the whole query: the walk stops its words on
    // the documents it checks, nearly every one of which it checks. Under
    // other logic most documents a group's words stand on are never
    // checked, and reading ahead for them costs more than it saves.
    if (m_tree.IsLeaf())
        static_cast<ClFndDistFilter*>(m_tree.GetObj())->ReadCoordsAhead();
}

int ClFndNearFilter::Check(const ClDocId* id, uint32_t distance)
{
    return m_plan.IsEmpty() || m_plan.Evaluate(id, distance) == 1 ? 1 : 0;
}
