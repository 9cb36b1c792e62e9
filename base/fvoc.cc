/*
 * Keeps a word list in a file and answers both ways: word to offset from a hash index, offset to
 * word from a copy of the file in memory. Create and Open close what was open, let OpenedFile read
 * and check the file, then have CreateHash fill the index when one is wanted. Add updates the
 * file, m_fileSize and the index but not the view, which lags until GetAt needs a newer word. File
 * sizes are computed in 64 bits but held below 4 GiB, because word offsets are DWORDs.
 */
#include "base/fvoc.h"

#include <cstring>

#include "base/filehelp.h"
#include "platform/win/fileapi.h"

namespace {

// The index's pool: the table's default, 20 blocks of 4 MiB.
constexpr unsigned kIndexPoolBlocks = 20;
constexpr unsigned kIndexPoolBlockSize = 0x400000;

bool Seek(HANDLE file, uint64_t offset) {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(file, to, nullptr, FILE_BEGIN);
}

bool WriteAt(HANDLE file, uint64_t offset, const void* data, DWORD size) {
    DWORD written = 0;
    // A short write counts as a failure too; Add then leaves m_fileSize and the index as they
    // were.
    return Seek(file, offset) && WriteFile(file, data, size, &written, nullptr) && written == size;
}

}  // namespace

ClSrvFVoc::ClSrvFVoc() = default;

ClSrvFVoc::~ClSrvFVoc() { Close(); }

int ClSrvFVoc::Close() {
    m_index.reset();
    m_view.clear();
    // clear alone keeps the capacity, which can be as large as the file.
    m_view.shrink_to_fit();
    if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
    m_fileSize = 0;
    m_headerSize = 0;
    m_readOnly = false;
    return 1;
}

bool ClSrvFVoc::ReadView() {
    LARGE_INTEGER fileSize;
    if (!GetFileSizeEx(m_file, &fileSize) || fileSize.QuadPart < 0) return false;
    const uint64_t size = static_cast<uint64_t>(fileSize.QuadPart);
    // Word offsets are 32-bit: a larger file cannot be addressed.
    if (size > 0xFFFFFFFFull) return false;
    // Filled apart from m_view, so a failed or short read leaves the old view and m_fileSize
    // unchanged.
    std::vector<char> view(static_cast<size_t>(size) + 1, '\0');
    if (!Seek(m_file, 0)) return false;
    DWORD read = 0;
    if (size && (!ReadFile(m_file, view.data(), static_cast<DWORD>(size), &read, nullptr) || read != size)) {
        return false;
    }
    m_view.swap(view);  // the extra NUL ends the last word even in a damaged file
    m_fileSize = size;
    return true;
}

bool ClSrvFVoc::OpenedFile(HANDLE file, bool readOnly) {
    // Set before any check, so that the Close the callers run on failure also closes this handle.
    m_file = file;
    m_readOnly = readOnly;
    if (!ReadView() || m_fileSize < 4) return false;
    DWORD headerSize;
    std::memcpy(&headerSize, m_view.data(), 4);
    m_headerSize = headerSize;
    // An empty word area passes: with H = 16 the area starts at 20, so a 20-byte file is accepted
    // and a 19-byte one refused. The 64-bit sum keeps H = 0xFFFFFFFF from wrapping to 3.
    return WordAreaStart() <= m_fileSize;
}

int ClSrvFVoc::Create(const char* name, DWORD buckets, DWORD headerSize, int overwrite) {
    Close();
    if (!name) return 0;
    HANDLE file = SrvCreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, overwrite ? CREATE_ALWAYS : CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    m_file = file;
    const BYTE header[4] = {static_cast<BYTE>(headerSize), static_cast<BYTE>(headerSize >> 8),
                            static_cast<BYTE>(headerSize >> 16), static_cast<BYTE>(headerSize >> 24)};
    // The order matters: the file must have its full 4 + H bytes before OpenedFile reads it back
    // and checks it.
    const bool made = WriteAt(file, 0, header, 4) && Seek(file, 4ull + headerSize) && SetEndOfFile(file) &&
                      OpenedFile(file, false) && CreateHash(buckets);
    if (!made) {
        Close();
        return 0;
    }
    return 1;
}

int ClSrvFVoc::Open(const char* name, int readOnly, int buildIndex, DWORD buckets) {
    Close();
    if (!name) return 0;
    HANDLE file = CreateFileA(name, readOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
                              readOnly ? FILE_SHARE_READ : 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    // Without an index a read-only vocabulary still serves GetAt, while Find and Add answer
    // kNoWord.
    const bool opened = OpenedFile(file, readOnly != 0) && ((readOnly && !buildIndex) || CreateHash(buckets));
    if (!opened) {
        Close();
        return 0;
    }
    return 1;
}

int ClSrvFVoc::CreateHash(DWORD buckets) {
    // Built aside with 0 buckets, so that Init's result can be tested and a failure leaves the old
    // index in place.
    auto index = std::make_unique<ClHash<char[]>>(0, kIndexPoolBlocks, kIndexPoolBlockSize);
    if (index->Init(buckets) != S_OK) return 0;
    if (HasWordArea()) {
        const char* area = m_view.data() + WordAreaStart();
        const DWORD areaSize = WordAreaSize();
        for (DWORD offset = 0; offset < areaSize;) {
            const char* word = area + offset;
            index->Store(word, &offset, sizeof offset);  // a repeated word keeps its first offset
            // For "ab" and "c" the offsets are 0 and 3, and the loop ends at 5. A last word
            // without its NUL ends on the view's extra one, which also carries offset past
            // areaSize.
            offset += static_cast<DWORD>(std::strlen(word)) + 1;
        }
    }
    m_index = std::move(index);
    m_buckets = buckets;
    return 1;
}

const char* ClSrvFVoc::GetAt(DWORD offset) {
    // Must come first: after Close the view is empty and m_view.size() - 1 below would wrap.
    if (!HasWordArea() || offset >= WordAreaSize()) return nullptr;
    // With H = 0 and "ab" stored, 7 bytes were read. Adding "cd" gives it offset 3, and 4 + 3
    // reaches 7, so the view is renewed.
    if (WordAreaStart() + offset >= m_view.size() - 1) {
        // Words were added since the view was read: read it again in full.
        if (!ReadView()) {
            Close();
            return nullptr;
        }
        // ReadView took the size from the file itself, so the offset is tested against it again.
        if (!HasWordArea() || offset >= WordAreaSize()) return nullptr;
    }
    return m_view.data() + WordAreaStart() + offset;
}

DWORD ClSrvFVoc::Find(const char* word) {
    void* data = nullptr;
    if (!m_index || !word || !m_index->Find(word, &data, nullptr)) return kNoWord;
    DWORD offset;
    std::memcpy(&offset, data, sizeof offset);
    return offset;
}

DWORD ClSrvFVoc::Add(const char* word) {
    if (!m_index || !word) return kNoWord;
    // Comes before the read-only test, so a known word gets its offset there as well.
    const DWORD found = Find(word);
    if (found != kNoWord) return found;
    if (m_readOnly || !HasWordArea()) return kNoWord;
    const size_t size = std::strlen(word) + 1;
    if (m_fileSize + size > 0xFFFFFFFFull) return kNoWord;  // offsets stay 32-bit
    const DWORD offset = WordAreaSize();
    if (!WriteAt(m_file, m_fileSize, word, static_cast<DWORD>(size))) return kNoWord;
    m_fileSize += size;
    m_index->Store(word, &offset, sizeof offset);
    return offset;
}

int ClSrvFVoc::Add(ClSrvFVoc& other) {
    if (!m_index) return 0;
    if (!other.HasWordArea()) return 1;
    for (DWORD offset = 0; offset < other.WordAreaSize();) {
        const char* word = other.GetAt(offset);
        if (!word) return 0;
        const DWORD length = static_cast<DWORD>(std::strlen(word));
        // Stops at the first failure; words added before it stay.
        if (Add(word) == kNoWord) return 0;
        offset += length + 1;
    }
    return 1;
}

int ClSrvFVoc::RemoveAll() {
    if (m_readOnly || m_file == INVALID_HANDLE_VALUE) return 0;
    if (!Seek(m_file, 0) || !SetEndOfFile(m_file)) return 0;
    // The word area starts at 4 or later, so size 0 makes HasWordArea false whatever m_headerSize
    // still holds.
    m_fileSize = 0;
    m_view.assign(1, '\0');
    m_index = std::make_unique<ClHash<char[]>>(0, kIndexPoolBlocks, kIndexPoolBlockSize);
    return m_index->Init(m_buckets) == S_OK ? 1 : 0;
}
