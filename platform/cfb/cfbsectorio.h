// Byte I/O of one open compound file through the OS seam, with the first
// write error kept.
//
// After a failed write, size change or sync every later write, size change
// and sync returns that first error without touching the file, until the
// file is closed: a store that has lost a write never reports success again.
// Reads are not affected by it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/win/hresult.h"
#include "platform/win/osenv.h"

class ClCfbSectorIo {
public:
    explicit ClCfbSectorIo(std::unique_ptr<ClOsFile> file) : m_file(std::move(file)) {}

    // Reads n bytes at offset; bytes past the end of the file read as zero
    // and clear *complete when it is given.
    [[nodiscard]] HRESULT Read(uint64_t offset, void* buffer, size_t n, bool* complete = nullptr);
    [[nodiscard]] HRESULT Write(uint64_t offset, const void* data, size_t n);
    [[nodiscard]] HRESULT SetSize(uint64_t size);
    [[nodiscard]] HRESULT Sync();
    [[nodiscard]] HRESULT GetSize(uint64_t* size);

    // S_OK, or the first write error.
    HRESULT Error() const { return m_error; }
    // Makes hr the file's first error (unless it has one): a commit that
    // failed half-way leaves the working state unfit to commit again.
    void MarkFailed(HRESULT hr)
    {
        if (m_error == S_OK)
            m_error = hr;
    }
    ClOsFile& File() { return *m_file; }

private:
    HRESULT Fail(int err);

    std::unique_ptr<ClOsFile> m_file;
    HRESULT m_error = S_OK;
};

// The storage error for a host errno value of a failed access.
HRESULT CfbErrorFromErrno(int err, HRESULT fallback);
