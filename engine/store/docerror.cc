/*
 * Records the document stores' errors on the shared chain under one module and level, and clears
 * it.
 */
#include "engine/store/docerror.h"

#include "classlib/services/errchain.h"

uint16_t CDocSetErrorCode(uint16_t code, const char* text)
{
    return SetError(code, kDocErrorModule, ERROR_LEVEL_ERROR, text ? text : CDocGetErrorMess(code));
}

const char* CDocGetErrorMess(uint16_t)
{
    return nullptr;
}

void CDocCleareError(DB_DATA_BASE*)
{
    CleareError();
}
