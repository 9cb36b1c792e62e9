/*
 * Keeps the registered class ids and objects in one function-local instance, built on the first
 * call.
 */
#include "app/orvoptionspages.h"

void ClOrvOptionsPages::Add(const CLSID* page, IUnknown* object)
{
    if (page == nullptr)
        return;
    m_pages.push_back(*page);
    // The lists can differ in length, so an index into one says nothing about the other.
    if (object != nullptr)
        m_objects.push_back(object);
}

void ClOrvOptionsPages::TestClear()
{
    m_pages.clear();
    m_objects.clear();
}

ClOrvOptionsPages& OrvOptionsPages()
{
    static ClOrvOptionsPages pages;
    return pages;
}
