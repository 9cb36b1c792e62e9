// What the text search object's tests share: its Init over a test word
// index, as the search form makes the object.
#pragma once

#include <cstdint>

#include "engine/tests/querykit.h"
#include "storage/search/schtxtbase.h"

namespace schtest {

// Init of object with text at distance and refine over words' index, in a
// base whose all-documents object is base, through its ISrvInitInstance;
// Init's result.
inline HRESULT InitText(ClSchTxtBase* object, IUnknown* base, querytest::ClQueryBase& words, const char* text,
                        uint32_t refine, uint32_t distance)
{
    const TAV_TEXT_INIT record{base, words.m_store, words.m_dict, text, refine, distance};
    auto* init = static_cast<ISrvInitInstance*>(object->GetInterface(&IID_ISrvInitInstance));
    return init->Init(reinterpret_cast<LPBYTE>(const_cast<TAV_TEXT_INIT*>(&record)), sizeof record);
}

}  // namespace schtest
