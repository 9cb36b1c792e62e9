// ClSchMonitor: the tracing hooks of the evaluation tree. The evaluator
// calls OnEnter and OnLeave around every step of a node (mode 0 next, 1
// next-or-equal) and every check of a leaf node (mode 2); ClFind::Dump
// lists the tree through AddNode. In this system the hooks do nothing: the
// evaluation runs untraced. The rows a tracing window would show are kept
// by ClSchMonitorRows (search/schmonitorrows.h), which needs no window.
#pragma once

#include "platform/win/types.h"

class ClDocId;
class ClFind;

class ClSchMonitor {
public:
    static void Start(ClFind* find);
    static void Close();
    static void AddNode(const void* key, int level, LPCSTR text);
    // Inline and empty: they sit on every step of the evaluation.
    static void OnEnter(const void* /*key*/, const ClDocId& /*current*/, const ClDocId& /*argument*/, int /*mode*/)
    {
    }
    static void OnLeave(const void* /*key*/, const ClDocId& /*current*/, const ClDocId& /*result*/) {}
};
