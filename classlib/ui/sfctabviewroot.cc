/*
 * Supplies the run-time class information that ties the abstract tab view to CView.
 */
#include "classlib/ui/sfctabviewroot.h"

IMPLEMENT_DYNAMIC(ClSfcTabViewRoot, CView)
