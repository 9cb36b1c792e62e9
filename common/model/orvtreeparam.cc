// ClOrvTreeParam: the tree's folder path read from and written to an
// address's path.
#include "common/model/orvtreeparam.h"

#include "common/model/orvurl.h"

// Keeps a folder path as a list of elements, filled from the first address that yields one and
// joined back into an address on request, with one flag bit guarding both directions.
IMPLEMENT_DYNCREATE(ClOrvTreeParam, CObject)

ClOrvTreeParam::ClOrvTreeParam()
{
    Reset();
}

ClOrvTreeParam::ClOrvTreeParam(const ClOrvTreeParam& other) : CObject()
{
    _Copy(other);
}

ClOrvTreeParam& ClOrvTreeParam::operator=(const ClOrvTreeParam& other)
{
    if (this != &other)
        _Copy(other);
    return *this;
}

ClOrvTreeParam::~ClOrvTreeParam() = default;

void ClOrvTreeParam::Reset()
{
    m_dwFlags = 0;
    m_arrPath.RemoveAll();
}

void ClOrvTreeParam::_Copy(const ClOrvTreeParam& other)
{
    m_dwFlags = other.m_dwFlags;
    m_arrPath._Copy(&other.m_arrPath);
}

int ClOrvTreeParam::UpdateParam(const ClOrvURL* url, DWORD mask)
{
    if (!url)
        return 0;
    if (!(mask & kPathBound) || (m_dwFlags & kPathBound))
        return 1;
    if (!m_arrPath.Parse(url->m_strPath.GetString(), "/\\"))
        return 0;
    // An empty path gives no element and leaves the flag clear, so a later address can still bind
    // and UpdateUrl leaves the target's path alone.
    if (m_arrPath.GetSize() > 0)
        m_dwFlags |= kPathBound;
    return 1;
}

int ClOrvTreeParam::UpdateUrl(ClOrvURL* url, DWORD mask)
{
    if (!url)
        return 0;
    if ((mask & kPathBound) && (m_dwFlags & kPathBound)) {
        CString path;
        // Separators come out uniform: a path read as "\a\b" is written as "a/b".
        m_arrPath.Combination(&path, 0, -1, "/");
        url->m_strPath = path;
    }
    return 1;
}
