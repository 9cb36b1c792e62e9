/*
 * Serves one cabinet entry as a stream over a block of memory. Open looks for the entry in the
 * process cache, then obtains the cabinet's header, and only then walks the cabinet with
 * ClCabReader. During the walk the reader calls back through Notify: OnCopyFile picks the entry
 * and allocates, WriteOutput appends the bytes, and the close notification checks that all
 * arrived. m_position is the write position during the walk and the read position afterwards. The
 * block belongs either to this stream or to a cache record, and m_ownsData tells which.
 */
#include "base/streamcab.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/cabformat.h"
#include "base/streamcache.h"
#include "base/texthelp.h"
#include "platform/win/timeapi.h"
#include "platform/win/winpath.h"

namespace {

constexpr uint16_t kHeaderFlagSystem = 0x2000;  // reported to the opener as *flag
constexpr DWORD kStatMode = 0x20;
constexpr DWORD kFirstCapacity = 64 * 1024;
constexpr HRESULT kOpenFailure = static_cast<HRESULT>(0x80040000u);

bool FullPath(const char* path, std::string* full)
{
    // The first call returns the size including the terminating zero, the second the length
    // without it: 9 and then 8 for "C:\a.cab". A second result of needed or more means the path
    // grew between the calls, and the buffer was not filled.
    const DWORD needed = GetFullPathNameA(path, 0, nullptr, nullptr);
    if (needed == 0)
        return false;
    std::vector<char> buffer(needed);
    const DWORD length = GetFullPathNameA(path, needed, buffer.data(), nullptr);
    if (length == 0 || length >= needed)
        return false;
    full->assign(buffer.data(), length);
    return true;
}

int FlagFromHeader(const uint8_t* bytes)
{
    // The span has a fixed size and does not check the pointer, so callers must hold at least
    // CabHeaderView::kSize bytes.
    const CabHeaderView header{std::span<const uint8_t, CabHeaderView::kSize>(bytes, CabHeaderView::kSize)};
    return (header.Flags() & kHeaderFlagSystem) ? 1 : 0;
}

// Names are equal when every character is, upper-cased, with '\' and '/'
// counted as one.
bool SameEntryName(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        if (CabNameChar(static_cast<uint8_t>(*a)) != CabNameChar(static_cast<uint8_t>(*b)))
            return false;
        if (*a == 0)
            return true;
    }
}

// A DOS date and time as a FILETIME, without a time-zone change; zero for
// values that name no time.
FILETIME DosTimeToFileTime(WORD date, WORD time)
{
    SYSTEMTIME system{};
    // The date packs years since 1980, month and day into 7, 4 and 5 bits: 0x5A6F gives 45, 3 and
    // 15, so year 2025, month 3, day 15.
    system.wYear = static_cast<WORD>(1980 + (date >> 9));
    system.wMonth = static_cast<WORD>((date >> 5) & 0x0F);
    system.wDay = static_cast<WORD>(date & 0x1F);
    system.wHour = static_cast<WORD>(time >> 11);
    system.wMinute = static_cast<WORD>((time >> 5) & 0x3F);
    // Seconds are stored in steps of two: time 0x6C5D gives 13 hours, 34 minutes and 29 steps, so
    // 13:34:58.
    system.wSecond = static_cast<WORD>((time & 0x1F) * 2);
    FILETIME result{};
    // A month or day of 0, as in a stream that has no entry, is refused here and gives the zero
    // time.
    if (!SystemTimeToFileTime(&system, &result))
        result = FILETIME{};
    return result;
}

}  // namespace

extern "C" ClStreamCab* DllCanUnload(void* reserved)
{
    return new (std::nothrow) ClStreamCab(reserved);
}

ClStreamCab::ClStreamCab(void* reserved) : m_reserved(reserved) {}

ClStreamCab::~ClStreamCab() { Reset(); }

void ClStreamCab::FreeBuffer()
{
    // A block held by a cache record is only forgotten here, because the record frees it.
    if (m_ownsData)
        std::free(m_data);
    m_data = nullptr;
    m_ownsData = false;
    m_capacity = 0;
    m_complete = false;
}

void ClStreamCab::Reset()
{
    // Gives back this stream's one reference. A count of 1 falls to 0 and the record stays in the
    // cache for later opens.
    if (m_cacheIndex >= 0)
        ClStreamCache::Process().Release(m_cacheIndex);
    m_cacheIndex = -1;
    FreeBuffer();
    NewStrFree(&m_name);
    m_error = CABERROR{};
    m_size = 0;
    m_date = m_time = m_attribs = 0;
    m_position = 0;
    m_openPosition = 0;
}

HRESULT ClStreamCab::Read(void* buffer, ULONG wanted, ULONG* count)
{
    // A null block is passed with size 0, so a stream without an entry counts as empty.
    return StreamMemoryRead(m_data, m_data ? m_size : 0, &m_position, buffer, wanted, count);
}

HRESULT ClStreamCab::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition)
{
    return StreamMemorySeek(m_data ? m_size : 0, &m_position, move, origin, newPosition);
}

HRESULT ClStreamCab::Stat(STATSTG* statstg, DWORD flag)
{
    if (!statstg)
        return STG_E_INVALIDPOINTER;
    if (flag > STATFLAG_NONAME)
        return STG_E_INVALIDFLAG;
    LPOLESTR name = nullptr;
    // The name is made before statstg is touched, so a failure leaves the caller's structure as it
    // was.
    if (HRESULT hr = StreamStatName(m_name, flag, &name); FAILED(hr))
        return hr;
    *statstg = STATSTG{};
    statstg->pwcsName = name;
    statstg->type = STGTY_STREAM;
    statstg->cbSize.QuadPart = m_size;
    statstg->mtime = statstg->ctime = statstg->atime = DosTimeToFileTime(m_date, m_time);
    statstg->grfMode = kStatMode;
    return S_OK;
}

unsigned char* ClStreamCab::GetBuffer(DWORD* size)
{
    if (size)
        *size = m_data ? m_size : 0;
    // The block is lent, not given: it is valid until the stream is opened again or destroyed, and
    // other streams may be reading the same one.
    return m_data;
}

CABERROR* ClStreamCab::GetError() { return &m_error; }

HRESULT ClStreamCab::OpenFromDir(ClCabDir* dir, const char* entryName, int* flag)
{
    CABDIRENTRY entry;
    // A failed lookup returns before Open resets anything, so an entry opened earlier stays
    // readable; only the error record changes.
    if (!dir || !entryName || dir->Find(entryName, &entry, 1) != S_OK) {
        m_error = CABERROR{-1, 0, 1};
        return -1;
    }
    return Open(entry.cabinet, entryName, flag, static_cast<LONG>(entry.position));
}

HRESULT ClStreamCab::Open(const char* cabinetPath, const char* entryName, int* flag, LONG position)
{
    // The old entry is let go before the arguments are checked, so a failed Open leaves the stream
    // without one.
    Reset();
    std::string fullPath;
    // The full path is the cache key. Relative and absolute spellings of one cabinet then find the
    // same record.
    if (!cabinetPath || !entryName || !FullPath(cabinetPath, &fullPath)) {
        m_error = CABERROR{CABERR_OPEN, 0, 1};
        return kOpenFailure | CABERR_OPEN;
    }

    ClStreamCache& cache = ClStreamCache::Process();
    const int hit = cache.GetInfo(fullPath.c_str(), entryName);
    if (const ClStreamCacheRecord* record = cache.GetRecord(hit)) {
        // The name is copied before the record is taken, so running out of memory here leaves no
        // reference to give back.
        m_name = NewStrDup(entryName);
        if (!m_name) {
            m_error = CABERROR{CABERR_NO_MEMORY, 0, 1};
            return kOpenFailure | CABERR_NO_MEMORY;
        }
        // The block is shared, not copied. m_ownsData is still false from Reset, and the reference
        // added below keeps the record from being replaced while this stream uses it.
        m_data = record->m_data;
        m_size = record->m_size;
        m_date = record->m_date;
        m_time = record->m_time;
        m_attribs = record->m_attribs;
        m_complete = true;
        if (flag)
            *flag = record->m_flag;
        m_cacheIndex = hit;
        cache.AddRef(hit);
        return S_OK;
    }

    int headerFlag = 0;
    // Getting the header first rejects a missing file or one that is no cabinet before any walk
    // starts. It also means *flag is set even when the extraction then fails.
    if (ReadHeader(fullPath.c_str(), &headerFlag)) {
        if (flag)
            *flag = headerFlag;
        m_name = NewStrDup(entryName);
        m_openPosition = position;
        if (!m_name)
            m_error = CABERROR{CABERR_NO_MEMORY, 0, 1};
        else if (Extract(fullPath.c_str()) && m_error.failed == 0) {
            // On success the record owns the block and starts with a count of 1, which is this
            // stream's reference. That is why no AddRef follows, unlike on the cache hit above.
            const int index = cache.SetInfo(fullPath.c_str(), entryName, m_data, headerFlag, m_size);
            // A buffer the cache cannot take stays this stream's own.
            m_ownsData = index < 0;
            m_cacheIndex = index;
            if (ClStreamCacheRecord* record = cache.GetRecord(index)) {
                record->m_date = m_date;
                record->m_time = m_time;
                record->m_attribs = m_attribs;
            }
        }
    }
    // A walk that broke off inside the entry leaves the write position behind; reading must start
    // at 0.
    m_position = 0;
    if (m_error.failed == 0)
        return S_OK;
    return kOpenFailure | static_cast<HRESULT>(m_error.code);
}

// The header from the cache, else read from the cabinet and cached: the 36
// fixed bytes and, with reserve sizes present, those 4 bytes and the
// header's reserved area.
bool ClStreamCab::ReadHeader(const char* fullPath, int* flag)
{
    ClStreamCache& cache = ClStreamCache::Process();
    const ClStreamCacheRecord* record = cache.GetRecord(cache.GetInfo(fullPath, nullptr));
    // The size check guarantees the bytes that the fixed-size header view needs.
    if (record && record->m_size >= CabHeaderView::kSize) {
        ClCabReader::InfoFromHeader(record->m_data, &m_info);
        *flag = FlagFromHeader(record->m_data);
        return true;
    }

    const CABHANDLE hf = CabWinOpen(fullPath, CAB_OPEN_FLAGS, CAB_OPEN_MODE);
    if (hf == -1) {
        m_error = CABERROR{CABERR_OPEN, 0, 1};
        return false;
    }
    std::vector<uint8_t> header(CabHeaderView::kSize);
    ClCabReader probe;
    CabUseWinIo(probe, &m_error);
    bool ok = probe.IsCabinet(hf, &m_info) != 0;
    if (!ok) {
        m_error = CABERROR{CABERR_NOT_CABINET, 0, 1};
    } else {
        // The header is read again from offset 0, wherever the check before left the file
        // position.
        ok = CabWinSeek(hf, 0, 0) == 0 && CabWinRead(hf, header.data(), CabHeaderView::kSize) ==
                                                static_cast<int32_t>(CabHeaderView::kSize);
        // The reserve sizes follow the fixed header only when the cabinet has them. With a header
        // area of 20 bytes the cached block becomes 36 + 4 + 20 = 60 bytes.
        if (ok && m_info.hasReserve) {
            header.resize(CabHeaderView::kSize + CabReserveView::kSize);
            ok = CabWinRead(hf, header.data() + CabHeaderView::kSize, CabReserveView::kSize) ==
                 static_cast<int32_t>(CabReserveView::kSize);
            if (ok) {
                const CabReserveView reserve{std::span<const uint8_t, CabReserveView::kSize>(
                    header.data() + CabHeaderView::kSize, CabReserveView::kSize)};
                const size_t area = reserve.CbCFHeader();
                const size_t before = header.size();
                header.resize(before + area);
                ok = area == 0 || CabWinRead(hf, header.data() + before, static_cast<uint32_t>(area)) ==
                                      static_cast<int32_t>(area);
            }
        }
        if (!ok)
            m_error = CABERROR{CABERR_CORRUPT, 0, 1};
    }
    // Every path after a successful open comes through here, so the handle is closed once whether
    // the header was good or not.
    CabWinClose(hf);
    if (!ok)
        return false;
    *flag = FlagFromHeader(header.data());
    // The result can be ignored: the cache copies the bytes, and if it finds no slot the next open
    // simply reads the header from the file again.
    cache.SetInfo(fullPath, nullptr, header.data(), *flag, static_cast<unsigned>(header.size()));
    return true;
}

// Walks the cabinet for the entry. True when the whole entry arrived; the
// error record then shows no failure (an abort that only stopped the walk
// behind the entry is cleared). Otherwise the buffer is dropped and the
// record names the failure, {-1, 0, 1} when the cabinet has no such entry.
bool ClStreamCab::Extract(const char* fullPath)
{
    // The later of the two separators splits the path: "C:\data/kit.cab" gives the folder
    // "C:\data/" and the file "kit.cab". Without a separator the folder is empty and the whole
    // string is the file.
    const char* slash = std::strrchr(fullPath, '\\');
    const char* other = std::strrchr(fullPath, '/');
    if (!slash || (other && other > slash))
        slash = other;
    const std::string folder(fullPath, slash ? static_cast<size_t>(slash - fullPath + 1) : 0);
    const char* file = slash ? slash + 1 : fullPath;

    ClCabReader reader;
    CabUseWinIo(reader, &m_error);
    m_jumped = false;
    {
        ClCabOutputScope output(this);
        // Copy's own result is not used; m_complete and m_error tell how the walk ended. The last
        // argument comes back as pv in each notification.
        reader.Copy(file, folder.c_str(), 0, Notify, this);
    }
    reader.Destroy();

    // An abort is an expected ending, because OnCopyFile stops the walk with -1. With a complete
    // buffer it means the entry is out; with an incomplete one it is reported as an entry that was
    // not found.
    const bool stoppedBehindEntry = m_error.failed == 0 || m_error.code == CABERR_ABORTED;
    if (m_complete && stoppedBehindEntry) {
        m_error = CABERROR{};
        return true;
    }
    // OnCopyFile marked the block as this stream's own, so a partial one is freed here and never
    // reaches the cache.
    FreeBuffer();
    m_size = 0;
    if (stoppedBehindEntry)
        m_error = CABERROR{-1, 0, 1};
    return false;
}

CABHANDLE ClStreamCab::Notify(int type, CABNOTIFICATION* notification)
{
    return static_cast<ClStreamCab*>(notification->pv)->OnNotify(type, notification);
}

CABHANDLE ClStreamCab::OnNotify(int type, CABNOTIFICATION* notification)
{
    switch (type) {
    case CABNOTIFY_COPY_FILE:
        return OnCopyFile(notification);
    case CABNOTIFY_CLOSE_FILE:
        // Only a buffer that received every byte of the entry counts.
        m_complete = m_position == m_size;
        m_position = 0;
        notification->cb = 0;
        return m_complete ? 1 : 0;
    case CABNOTIFY_PARTIAL_FILE:
    case CABNOTIFY_NEXT_CABINET:
    case CABNOTIFY_ENUMERATE:
        if (m_data) {
            notification->iFolder = 0;  // the entry is out: the walk ends
        } else if (m_openPosition != 0) {
            // Straight to the entry's file entry, and that one only: once
            // the walk has been there, it ends (an entry that continues from
            // another cabinet yields nothing and would send it back forever).
            if (type == CABNOTIFY_ENUMERATE && m_jumped) {
                notification->iFolder = 0;
                return 0;
            }
            // The walk is steered through the notification: cb carries the offset of the entry's
            // file entry and iFolder 1 asks to go on there. With position 0 nothing is changed and
            // the search runs on from file to file.
            notification->cb = static_cast<uint32_t>(m_openPosition);
            notification->iFolder = 1;
            m_jumped = m_jumped || type == CABNOTIFY_ENUMERATE;
        }
        return 0;
    default:
        return 0;
    }
}

CABHANDLE ClStreamCab::OnCopyFile(CABNOTIFICATION* notification)
{
    // The entry already has its buffer, so this is a file behind it. Stopping here spares
    // unpacking the rest of the cabinet.
    if (m_data)
        return -1;
    // With a known position another name means the position does not fit this cabinet, and the
    // walk stops. In a search the file is just skipped with 0.
    if (!SameEntryName(notification->psz1, m_name))
        return m_openPosition != 0 ? -1 : 0;
    m_size = notification->cb;
    m_date = notification->date;
    m_time = notification->time;
    m_attribs = notification->attribs;
    // The declared size is not trusted for the first allocation: the buffer
    // grows as bytes arrive (WriteOutput).
    m_capacity = m_size < kFirstCapacity ? (m_size ? m_size : 1) : kFirstCapacity;
    // The block is at least 1 byte even for an empty entry, because a non-null m_data marks the
    // entry as found and malloc(0) may return null. Entries of 10 and 300000 bytes start with 10
    // and 65536.
    m_data = static_cast<unsigned char*>(std::malloc(m_capacity));
    if (!m_data) {
        m_capacity = 0;
        return -1;
    }
    // Owned from here on, so that a walk that breaks off can free it; Open decides again once the
    // cache has been asked.
    m_ownsData = true;
    m_position = 0;
    return Handle();
}

int32_t ClStreamCab::WriteOutput(const void* buffer, uint32_t cb)
{
    // m_position never exceeds m_size during the walk, so the subtraction cannot wrap, whereas
    // m_position + cb could. The last test keeps the returned count within int32_t.
    if (!m_data || cb > m_size - m_position || cb > INT32_MAX)
        return -1;
    const DWORD end = m_position + cb;
    if (end > m_capacity) {
        DWORD capacity = m_capacity;
        // Doubles up to the declared size: for 300000 bytes 65536, 131072, 262144, then 300000.
        // The loop ends because end is at most m_size, and the test against m_size / 2 keeps the
        // doubling from overflowing.
        while (capacity < end)
            capacity = capacity > m_size / 2 ? m_size : capacity * 2;
        // A failed realloc leaves the old block valid, so its result goes into a separate pointer
        // and m_data can still be freed.
        void* grown = std::realloc(m_data, capacity);
        if (!grown)
            return -1;
        m_data = static_cast<unsigned char*>(grown);
        m_capacity = capacity;
    }
    std::memcpy(m_data + m_position, buffer, cb);
    m_position = end;
    return static_cast<int32_t>(cb);
}
