// A committed file and a change to it, shared by the transaction, I/O-error
// and crash tests: state A is committed; ApplyChangeB turns it into state B
// (changes in place across committed sectors, new small and large streams,
// a removal, a rename and a new storage) without committing.
#pragma once

#include <string>

#include "platform/cfb/tests/cfbtesthelp.h"
#include "platform/win/testenv.h"

struct ClCfbTwoStates {
    ClCfbTreeModel m_a;
    ClCfbTreeModel m_b;
    std::string m_fileA;  // the bytes of a file holding state A
};

// Where the tests put the file in their test environment.
inline constexpr char kCfbTestPath[] = "/t.stg";

// Builds A in a scratch test environment.
ClCfbTwoStates CfbTestMakeTwoStates();

// Applies the change from A to B to an open root of a file in state A.
HRESULT CfbTestApplyChangeB(IStorage* root);
