// Creating, destroying and renaming the elements of an open compound file.
#include "platform/cfb/cfbfile.h"

// Changes the directory and the sector chains in m_chains together, and sets m_changed so that
// Close commits a file in direct mode. Names are not checked here, so callers must pass valid ones
// that no sibling has.
HRESULT ClCfbFile::CreateElement(uint32_t storage, std::u16string_view name, uint8_t type, uint32_t* entry)
{
    const uint32_t made = m_dir.Add(storage, name, type);
    if (made >= kCfbNoStream - 1) {
        m_dir.Remove(made);
        return STG_E_INSUFFICIENTMEMORY;
    }
    ClCfbEntry& e = m_dir.At(made);
    if (type == kCfbTypeStorage)
        e.m_ctime = e.m_mtime = Now();
    m_chains[made].clear();
    m_changed = true;
    *entry = made;
    return S_OK;
}

HRESULT ClCfbFile::DestroyElement(uint32_t entry)
{
    ClCfbEntry& e = m_dir.At(entry);
    if (e.IsStorage()) {
        // Copied because each call below erases its child from e.m_children. If one fails, the
        // children already destroyed stay destroyed.
        const std::vector<uint32_t> children = e.m_children;
        for (uint32_t child : children) {
            const HRESULT hr = DestroyElement(child);
            if (FAILED(hr))
                return hr;
        }
    } else {
        // Comes before Remove, which resets the entry's start and size.
        const HRESULT hr = Truncate(entry, 0);
        if (FAILED(hr))
            return hr;
    }
    m_chains.erase(entry);
    m_dir.Remove(entry);
    m_changed = true;
    return S_OK;
}

HRESULT ClCfbFile::RenameElement(uint32_t entry, std::u16string_view name)
{
    m_dir.Rename(entry, name);
    m_changed = true;
    return S_OK;
}
