// ClFind's steps as a text search object gives them to its outer walks:
// each field once, the refinement in place of the sub-position
// (search/find.h). Apart from the find's own walk because they are the
// object's contract, not the evaluation's.
#include "search/findfieldsteps.h"

HRESULT ClFind::GetNextField(ClDocId& pos, bool orEqual)
{
    return StepFields(pos, orEqual,
                      [this](ClDocId& at, bool equal) { return equal ? GetNextOrEqual(at) : GetNext(at); });
}

HRESULT ClFind::GetNextFieldForward(ClDocId& pos, bool orEqual)
{
    // Stepped in registers and written back whole.
    return SchStepCopy(pos, [this, orEqual](ClDocId& copy) __attribute__((always_inline)) {
        return StepFieldsForward(copy, orEqual, [this](const ClDocId& at, bool equal) { return OperatorsNext(at, equal); });
    });
}
