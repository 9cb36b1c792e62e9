/*
 * Keeps an open mode and one store reference, taken over from the caller without AddRef and
 * released on replacement or destruction.
 */
#include "engine/refbookinfo.h"

#include "engine/accessfolder.h"

ClRefBookInfo::~ClRefBookInfo()
{
    SetAccFldr(nullptr);
}

void ClRefBookInfo::SetOpenMode(REF_BOOK_OPEN_MODE mode)
{
    m_openMode = mode == ACC_OPEN_READ || mode == ACC_OPEN_EDIT ? static_cast<ACC_OPEN_FLAG>(mode) : ACC_OPEN_DEFAULT;
}

void ClRefBookInfo::SetAccFldr(ACCESS_FOLDER* store)
{
    ACCESS_FOLDER* old = m_store;
    m_store = store;
    // Setting the same store again keeps its reference.
    if (old && old != store)
        old->Release();
}
