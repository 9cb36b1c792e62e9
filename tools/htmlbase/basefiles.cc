/*
 * Carries whole file contents between memory and disk and makes folder chains, with failures
 * handed back as errno values. The writer opens its file on construction, gathers small appends in
 * m_piece and sends them out at rising offsets. The first error stays in m_err, turns later
 * appends into no-ops and comes out of Close, so a caller may append freely and test once at the
 * end.
 */
#include "tools/htmlbase/basefiles.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/win/codepage.h"
#include "platform/win/osenv.h"

ClBaseFileWriter::ClBaseFileWriter(const std::string& path)
{
    m_err = ClOsEnv::Current().OpenFile(path, kOsOpenWrite | kOsOpenCreate | kOsOpenTruncate, &m_file);
}

void ClBaseFileWriter::Append(std::string_view bytes)
{
    if (m_err != 0)
        return;
    // A piece large enough goes out as it is when nothing waits before it:
    // a file copied whole into the base is not copied once more here.
    if (m_piece.empty() && bytes.size() >= kPieceBytes) {
        Write(bytes);
        return;
    }
    m_piece.append(bytes);
    if (m_piece.size() >= kPieceBytes)
        WritePiece();
}

void ClBaseFileWriter::Write(std::string_view bytes)
{
    if (m_err == 0 && !bytes.empty())
        m_err = m_file->WriteAt(m_at, bytes.data(), bytes.size());
    // Moves on even when the write failed or was skipped; m_err then blocks every later write, so
    // that offset is not used.
    m_at += bytes.size();
}

void ClBaseFileWriter::WritePiece()
{
    Write(m_piece);
    m_piece.clear();
}

int ClBaseFileWriter::Close()
{
    // Up to kPieceBytes - 1 bytes may still wait in m_piece; without this the end of the file
    // would be lost.
    WritePiece();
    if (m_file) {
        // Closed even after a failed write; its own failure counts too.
        const int closed = m_file->Close();
        m_file.reset();
        if (m_err == 0)
            m_err = closed;
    }
    return m_err;
}

int ClWriteBaseFile(const std::string& path, const std::string& bytes)
{
    ClBaseFileWriter writer(path);
    writer.Append(bytes);
    return writer.Close();
}

int ClReadBaseFile(const std::string& path, std::string* bytes)
{
    std::unique_ptr<ClOsFile> file;
    uint64_t size = 0;
    if (int err = ClOsEnv::Current().OpenFile(path, kOsOpenRead, &file); err != 0)
        return err;
    if (int err = file->GetSize(&size); err != 0)
        return err;
    // Tested before the cast below, which could cut a 64-bit size where size_t is narrower.
    if (size > bytes->max_size())
        return EFBIG;
    bytes->assign(static_cast<size_t>(size), '\0');
    size_t done = 0;
    if (int err = bytes->empty() ? 0 : file->ReadAt(0, bytes->data(), bytes->size(), &done); err != 0)
        return err;
    // Drops the zero filler when ReadAt delivered fewer bytes than GetSize promised.
    bytes->resize(done);
    return 0;
}

int ClMakeBaseFolders(const std::string& path)
{
    ClOsEnv& env = ClOsEnv::Current();
    ClOsFileInfo info;
    // Ends the recursion: with only "/a" there, "/a/b/c" climbs to "/a", then makes "/a/b" and
    // "/a/b/c" on the way back.
    if (env.Stat(path, &info) == 0)
        return info.m_isDir ? 0 : ENOTDIR;
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash != 0) {
        if (int err = ClMakeBaseFolders(path.substr(0, slash)); err != 0)
            return err;
    }
    const int err = env.MakeDir(path);
    // The folder may have appeared since Stat looked, so EEXIST counts as done.
    return err == EEXIST ? 0 : err;
}

std::string ClBaseFileError(const std::string& what, const std::string& path, int err)
{
    return what + ": " + Utf8ToAnsi(path) + ": " + std::strerror(err);
}
