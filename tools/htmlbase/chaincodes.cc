/*
 * Joins each m_code with a comma and space, following get_prev_error until it gives null.
 */
#include "tools/htmlbase/chaincodes.h"

#include "classlib/services/errchain.h"

std::string ClChainCodes()
{
    std::string text;
    for (ERRORS* e = ERRORS::GetLastErrors(); e; e = e->get_prev_error())
        text += (text.empty() ? "" : ", ") + std::to_string(e->m_code);
    return text.empty() ? "нет кода" : text;
}
