#include "search/schopbuilder.h"

#include <algorithm>
#include <functional>

#include "search/schandop.h"
#include "search/schiteratorleaf.h"
#include "search/schorop.h"
#include "search/schpassingop.h"
#include "search/schstreamop.h"
#include "search/schsubop.h"
#include "search/schwordop.h"

namespace {

bool buildNone = false;

}  // namespace

void ClSchOpBuilder::TestBuildNone(bool none)
{
    buildNone = none;
}

std::unique_ptr<ClSchOperator> ClSchOpBuilder::Build(const ClQuery& query)
{
    return buildNone ? nullptr : BuildAt(query, true);
}

std::unique_ptr<ClSchOperator> ClSchOpBuilder::BuildAt(const ClQuery& query, bool root, bool overBase)
{
    if (IUnknown* object = query.GetBase()) {
        const bool named = query.GetType() == FND_OP_NONE && NameOnce(object);
        auto* leaf = dynamic_cast<ClSchIteratorLeaf*>(m_pContext->GetLeaf(object));
        object->Release();
        // An object named twice would be stepped by two operators at once.
        if (!named || !leaf)
            return nullptr;
        // A word's leaf under another operator steps the word directly; the
        // root stays the general leaf, which the find steps itself.
        ISchWordSteps* steps = nullptr;
        if (!root && SUCCEEDED(leaf->GetIterator()->QueryInterface(IID_ISchWordSteps, reinterpret_cast<void**>(&steps))) &&
            steps) {
            auto word = std::make_unique<ClSchWordOp>(m_pContext, leaf->GetIterator(), steps);
            steps->Release();
            return word;
        }
        // The whole query over the base is checked wherever its step
        // answered: a text object that carries its check as a filter is
        // walked as a stream that filters itself.
        if (overBase)
            if (ClSchFieldFilter* filter = ClSchPassingOp::FilterOf(leaf->GetIterator()))
                return std::make_unique<ClSchPassingOp>(m_pContext, leaf->GetIterator(), filter);
        return std::make_unique<ClSchStreamOp>(m_pContext, leaf->GetIterator(), object == m_pContext->GetBase());
    }
    if (!query.GetOp1() || !query.GetOp2())
        return nullptr;
    if (query.GetType() == FND_OP_OR) {
        std::vector<std::unique_ptr<ClSchOperator>> operands;
        if (!BuildAlternatives(query, operands))
            return nullptr;
        return std::make_unique<ClSchOrOp>(m_pContext, std::move(operands));
    }
    if (query.GetType() != FND_OP_AND && query.GetType() != FND_OP_SUB)
        return nullptr;
    return BuildPair(query.GetType(), *query.GetOp1(), *query.GetOp2());
}

std::unique_ptr<ClSchOperator> ClSchOpBuilder::BuildAnd(const ClQuery& left, const ClQuery& right)
{
    if (buildNone)
        return nullptr;
    return BuildPair(FND_OP_AND, left, right);
}

std::unique_ptr<ClSchOperator> ClSchOpBuilder::BuildPair(int operation, const ClQuery& left, const ClQuery& right)
{
    IUnknown* rightObject = right.GetBase();
    const bool rightIsBase = rightObject && rightObject == m_pContext->GetBase();
    if (rightObject)
        rightObject->Release();
    // The base is named once: an AND with it is the find's own, of its
    // whole query with the base.
    auto leftOp = BuildAt(left, false, operation == FND_OP_AND && rightIsBase);
    auto rightOp = leftOp ? BuildAt(right, false) : nullptr;
    if (!rightOp)
        return nullptr;
    if (operation == FND_OP_SUB)
        return std::make_unique<ClSchSubOp>(m_pContext, std::move(leftOp), std::move(rightOp));
    // Only two streams of their own trade the lead; the base, every
    // document, never leads.
    const bool leftLeads = !leftOp->IsStream() || !rightOp->IsStream() || rightIsBase;
    return std::make_unique<ClSchAndOp>(m_pContext, std::move(leftOp), std::move(rightOp), leftLeads);
}

bool ClSchOpBuilder::NameOnce(IUnknown* object)
{
    const auto at = std::lower_bound(m_objects.begin(), m_objects.end(), object, std::less<IUnknown*>());
    if (at != m_objects.end() && *at == object)
        return false;
    m_objects.insert(at, object);
    return true;
}

bool ClSchOpBuilder::BuildAlternatives(const ClQuery& query, std::vector<std::unique_ptr<ClSchOperator>>& out)
{
    for (const ClQuery* operand : {query.GetOp1(), query.GetOp2()}) {
        if (operand->GetType() == FND_OP_OR && !operand->GetBase()) {
            if (!operand->GetOp1() || !operand->GetOp2() || !BuildAlternatives(*operand, out))
                return false;
            continue;
        }
        auto built = BuildAt(*operand, false);
        if (!built)
            return false;
        out.push_back(std::move(built));
    }
    return true;
}
