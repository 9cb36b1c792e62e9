// Which HTML engine the viewers of this process show their pages in.
//
// The server file chooses the windowed engine when it is loaded; tests
// choose the window-free one. Without a choice there is no engine: every
// viewer's Init tells the user once and fails. GUI thread only.
#pragma once

#include <memory>

#include "platform/html/htmlengine.h"

class CWnd;

struct MsHtmlEngineMaker {
    // Whether the engine can run in this process.
    bool (*pfnAvailable)();
    // A new engine whose window (if it has one) is a child of parent;
    // null when it cannot be made (a windowed engine needs a parent).
    std::unique_ptr<ClHtmlEngine> (*pfnMake)(CWnd* parent);
};

// Installs maker (null: none) and returns the previous one. maker must
// outlive its use.
const MsHtmlEngineMaker* MsHtmlSetEngineMaker(const MsHtmlEngineMaker* maker);

bool MsHtmlEngineAvailable();
std::unique_ptr<ClHtmlEngine> MsHtmlMakeEngine(CWnd* parent);
