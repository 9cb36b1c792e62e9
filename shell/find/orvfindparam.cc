/*
 * Copies, assigns and duplicates a navigation parameter together with its folder id, even when the
 * caller knows it only by its base class.
 */
#include "shell/find/orvfindparam.h"

#include <new>

IMPLEMENT_DYNCREATE(ClOrvFindParam, ClOrvParam)

ClOrvFindParam::ClOrvFindParam() = default;

ClOrvFindParam::ClOrvFindParam(const ClOrvFindParam& other) : ClOrvParam(other), m_nFolderId(other.m_nFolderId)
{
}

ClOrvFindParam::~ClOrvFindParam() = default;

ClOrvFindParam& ClOrvFindParam::operator=(const ClOrvFindParam& other)
{
    if (this != &other) {
        ClOrvParam::operator=(other);
        m_nFolderId = other.m_nFolderId;
    }
    return *this;
}

ClOrvParam& ClOrvFindParam::operator=(const ClOrvParam& other)
{
    if (const auto* find = dynamic_cast<const ClOrvFindParam*>(&other))
        return operator=(*find);
    ClOrvParam::operator=(other);
    return *this;
}

ClOrvParam* ClOrvFindParam::Duplicate() const
{
    // Gives null instead of throwing when the allocation fails, so a caller has to test the
    // result.
    return new (std::nothrow) ClOrvFindParam(*this);
}
