// The stop lists and the white list of the kit kinds. Their values are
// lexeme ids of a kit's own dictionaries and mean nothing to another kit.
// The kit built with the system makes its ids from the lemma and the part
// of speech and needs no such lists, so all of them are empty; a kit that
// ships lists puts them here as arrays of STOPPAIR (pairs with other 0 last)
// and DWORD ids, with their sizes. Kind 3's stop list is never applied.
#include "base/zezo.h"

const STOPPAIR* const ClZezo::m_StopList_v1 = nullptr;
const int ClZezo::m_nStopListSize_v1 = 0;
const STOPPAIR* const ClZezo::m_StopList_v2 = nullptr;
const int ClZezo::m_nStopListSize_v2 = 0;
const STOPPAIR* const ClZezo::m_StopList_v3 = nullptr;
const int ClZezo::m_nStopListSize_v3 = 0;
const DWORD* const ClZezo::m_WhiteList_v3 = nullptr;
const int ClZezo::m_nWhiteListSize_v3 = 0;
