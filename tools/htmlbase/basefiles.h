// The base compiler's own file work on the base it builds, all through the
// OS seam (platform/win/osenv.h), so that a test can fail any call of it:
// whole files written and closed, folders made, files of the base read back.
// Sources and the thesaurus are read where they lie, outside the seam.
//
// Every function answers 0 or the host errno value of the first call that
// failed; ClBaseFileError words one for the log.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/win/osenv.h"

// A new file of the base (made or cut) written front to back in pieces, for
// a content too large to hold whole: a base may list hundreds of thousands
// of files. The first error stays; Close answers it, or the close's own.
// Nothing is synced: the compiler syncs the whole base once
// (ClOsEnv::SyncFileSystem) before it is put in place.
class ClBaseFileWriter {
public:
    explicit ClBaseFileWriter(const std::string& path);
    ClBaseFileWriter(const ClBaseFileWriter&) = delete;
    ClBaseFileWriter& operator=(const ClBaseFileWriter&) = delete;

    void Append(std::string_view bytes);
    int Close();

    // What the writer gathers before it writes.
    static constexpr size_t kPieceBytes = 64 * 1024;

private:
    void Write(std::string_view bytes);
    void WritePiece();

    std::unique_ptr<ClOsFile> m_file;
    int m_err = 0;
    uint64_t m_at = 0;
    std::string m_piece;
};

// Writes bytes as the whole new content of path and closes it.
int ClWriteBaseFile(const std::string& path, const std::string& bytes);
// The whole content of a file.
int ClReadBaseFile(const std::string& path, std::string* bytes);
// Makes path and every missing folder above it.
int ClMakeBaseFolders(const std::string& path);
// "what: path: the error" in Windows-1251 (path given in UTF-8).
std::string ClBaseFileError(const std::string& what, const std::string& path, int err);
