// Test kit: a word's iterator object made as the query parser makes it,
// over a word leaf of a store, released with the kit.
#pragma once

#include "classlib/services/sfccreate.h"
#include "engine/query/fndwordobj.h"
#include "engine/query/schiword.h"

namespace iwordtest {

struct ClMadeWord {
    ClMadeWord(ACCESS_DOC_BASE* store, const REF_BOOK_ID& id) : m_word(id, store, 0, false)
    {
        SfcNewInstance(RUNTIME_CLASS(ClSchIWord), nullptr, IID_IUnknown, reinterpret_cast<void**>(&m_unknown),
                       reinterpret_cast<LPBYTE>(&m_word), 0);
    }
    ClMadeWord(const ClMadeWord&) = delete;
    ClMadeWord& operator=(const ClMadeWord&) = delete;
    ~ClMadeWord()
    {
        if (m_unknown)
            m_unknown->Release();
    }
    ClFndWordObj m_word;
    IUnknown* m_unknown = nullptr;
};

}  // namespace iwordtest
