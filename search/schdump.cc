/*
 * Walks an evaluation tree and hands the line function one line per node, inner nodes keyed by
 * their address and leaves by their monitor key. A leaf whose object has a find with a tree
 * continues into that tree, so the two functions call each other. ClFind::Dump sends the lines to
 * the monitor.
 */
#include "search/schdump.h"

#include "search/find.h"
#include "contracts/schinterfaces.h"
#include "search/schleaf.h"
#include "search/schmonitor.h"
#include "search/schnode.h"

namespace {

void DumpLeaf(const ClSchNode* node, int level, const SchDumpLine& line)
{
    IUnknown* object = node->GetLeaf()->GetObject();
    void* out = nullptr;
    if (FAILED(object->QueryInterface(IID_ISchObject, &out)) || !out) {
        line(node->GetMonitorKey(), level, "** empty BaseSearch **");
        return;
    }
    auto* described = static_cast<ISchObject*>(out);
    char text[512] = {};
    (void)described->Dump(text, sizeof text);
    text[sizeof text - 1] = '\0';  // whatever the object wrote
    line(node->GetMonitorKey(), level, text);
    ClFind* nested = nullptr;
    // The level here already includes the leaf's depth: a leaf of depth 2 listed from level 0 puts
    // a nested root of depth 0 at 3.
    if (SUCCEEDED(described->GetFind(&nested)) && nested && nested->GetRoot())
        SchDumpTree(nested->GetRoot(), level + 1, line);
    described->Release();
}

}  // namespace

void SchDumpTree(const ClSchNode* node, int level, const SchDumpLine& line)
{
    // The loop takes the right operand without a call, so a long right-hand chain costs no stack.
    // Level stays as given, since GetDepth indents each node.
    for (; node; node = node->GetRight()) {
        const int indent = level + node->GetDepth();
        if (node->GetLeaf()) {
            DumpLeaf(node, indent, line);
            return;
        }
        switch (node->GetOperation()) {
        case FND_OP_AND:
            line(node, indent, "AND");
            break;
        case FND_OP_OR:
            line(node, indent, "OR");
            break;
        case FND_OP_SUB:
            line(node, indent, "SUB");
            break;
        case FND_OP_NONE:
            line(node, indent, "No op");
            return;
        case FND_OP_FALSE:
            line(node, indent, "FALSE");
            return;
        default:
            line(node, indent, "???");
            return;
        }
        for (const ClSchNode* operand : node->GetOperands())
            SchDumpTree(operand, level, line);
        SchDumpTree(node->GetLeft(), level, line);
    }
}

void ClFind::Dump(int level)
{
    SchDumpTree(m_pRoot, level, &ClSchMonitor::AddNode);
}
