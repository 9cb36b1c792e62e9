// What an element object (storage, stream, enumerator) holds of its file:
// the file, the entry, and the proofs that the entry still is the element
// the object was opened on.
//
// An element is gone (STG_E_REVERTED) when its file was closed or reverted
// since, or when its entry was destroyed (the slot's incarnation moved on).
// The root storage survives its own Revert: it checks only that the file is
// open.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/cfb/cfbfile.h"

class ClCfbElementRef {
public:
    ClCfbElementRef(std::shared_ptr<ClCfbFile> file, uint32_t entry)
        : m_file(std::move(file)),
          m_entry(entry),
          m_incarnation(m_file->Directory().At(entry).m_incarnation),
          m_generation(m_file->Generation())
    {
    }

    [[nodiscard]] HRESULT Check() const
    {
        if (!m_file->IsOpen())
            return STG_E_REVERTED;
        if (m_entry == 0)
            return S_OK;
        ClCfbDirectory& dir = m_file->Directory();
        if (m_file->Generation() != m_generation || m_entry >= dir.Count() ||
            dir.At(m_entry).m_incarnation != m_incarnation || dir.At(m_entry).m_type == kCfbTypeUnused)
            return STG_E_REVERTED;
        return S_OK;
    }

    ClCfbFile& File() const { return *m_file; }
    const std::shared_ptr<ClCfbFile>& FilePtr() const { return m_file; }
    uint32_t Index() const { return m_entry; }
    ClCfbEntry& Entry() const { return m_file->Directory().At(m_entry); }

private:
    std::shared_ptr<ClCfbFile> m_file;
    uint32_t m_entry;
    uint32_t m_incarnation;
    uint32_t m_generation;
};
