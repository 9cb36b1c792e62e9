/*
 * Keeps one parsed ini file in a cache record, found again by its full path. Load empties the
 * record, parses the file and keeps the file set that holds it; Flush writes a modified tree back,
 * and Clear flushes before it releases the set. m_pFile lives in that set, so the two pointers are
 * set and dropped together.
 */
#include "classlib/services/sfcprofile.h"

#include "classlib/services/inifileset.h"
#include "classlib/services/iniwriter.h"
#include "classlib/services/sfcpath.h"

IMPLEMENT_DYNCREATE(ClSfcProfile, ClSrvCacheRecord)

ClSfcProfile::~ClSfcProfile()
{
    Clear();
}

BOOL ClSfcProfile::IsKey(const void* key, UINT, LONG)
{
    CString full;
    if (!m_pFile || !key || !ClIniFileSet::MakeFullPath(static_cast<LPCSTR>(key), full))
        return FALSE;
    return ClSfcPath(m_strPath).ComparePath(full) == 0;
}

void ClSfcProfile::Clear()
{
    // The slot is being reused or the process ends: a failed write cannot
    // be answered here (SfcFlushProfileFile reports it and keeps the copy).
    Flush();
    if (m_pFileSet)
        m_pFileSet->Release();
    m_pFileSet = nullptr;
    m_pFile = nullptr;
    m_strPath.Empty();
}

BOOL ClSfcProfile::Load(const void* key, LONG, UINT, LONG)
{
    // Clearing comes first, so when the key names the file already held here, writing its changes
    // is tried before the file is parsed again.
    Clear();
    CString full;
    if (!key || !ClIniFileSet::MakeFullPath(static_cast<LPCSTR>(key), full))
        return FALSE;
    ClIniFileSet* fileSet = new ClIniFileSet;
    ClIniFileNode* file = fileSet->GetOrLoad(full, FALSE);
    if (!file) {
        fileSet->Release();
        return FALSE;
    }
    m_pFileSet = fileSet;
    m_pFile = file;
    full.Replace('\\', '/');
    m_strPath = full;
    return TRUE;
}

BOOL ClSfcProfile::Flush()
{
    if (!m_pFile || !m_pFile->IsModified())
        return TRUE;
    return SUCCEEDED(IniWriteFile(m_pFile, m_pFile->m_strName));
}
