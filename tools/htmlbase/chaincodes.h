// The codes of the process's error chain as one text, for the compiler's
// log and the checker's reports.
#pragma once

#include <string>

// "8002, 2606, 503", newest first; "нет кода" for an empty chain.
std::string ClChainCodes();
