/*
 * Records where the files of a cabinet have their entries and answers lookups by name. CreateDir
 * has the cabinet reader walk the cabinet; the reader calls Notify, which passes on to OnNotify,
 * where an enumerate notification sets the position that the next copy-file notification stores in
 * the table. LoadDir adds items from a stored image to the same table, and Find reads it. The walk
 * relies on m_info, m_work, m_nameLength and m_notified, which CreateDir must set before it starts
 * the reader.
 */
#include "base/cabdir.h"

#include <cstring>
#include <new>
#include <string>

#include "base/cabfileio.h"
#include "base/cabformat.h"
#include "base/texthelp.h"
#include "platform/win/fileapi.h"
#include "platform/win/winpath.h"

namespace {

constexpr DWORD kItemPositionSize = 4;

// Used both for storing and for finding, so the two agree: "Dir\a.txt" and "dir/A.TXT" both become
// "DIR/A.TXT".
std::string NormalName(const char* name)
{
    std::string key(name);
    for (char& c : key)
        c = static_cast<char>(CabNameChar(static_cast<uint8_t>(c)));
    return key;
}

// The first folder of the ';'-separated list that holds the file name, as a
// full path into result (MAX_PATH bytes). False when none does or the path
// does not fit.
bool SearchAlongPath(const char* searchPath, const char* name, char* result)
{
    const char* folder = searchPath;
    while (*folder) {
        const char* end = std::strchr(folder, ';');
        std::string candidate(folder, end ? static_cast<size_t>(end - folder) : std::strlen(folder));
        // Empty pieces are skipped, so "C:\a;;D:\b" tries two folders and does not look in the
        // root of the current drive.
        if (!candidate.empty()) {
            if (candidate.back() != '\\' && candidate.back() != '/')
                candidate += '\\';
            candidate += name;
            const DWORD attributes = GetFileAttributesA(candidate.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                const DWORD length = GetFullPathNameA(candidate.c_str(), MAX_PATH, result, nullptr);
                // When the buffer is too small the call returns the size it needs, which is at
                // least MAX_PATH. The first folder holding the file decides: if its path is too
                // long, later folders are not tried.
                return length > 0 && length < MAX_PATH;
            }
        }
        if (!end)
            break;
        folder = end + 1;
    }
    return false;
}

}  // namespace

int CabNameChar(int c)
{
    return c == '\\' ? '/' : cp1251CharUpper(c);
}

ClCabDir::~ClCabDir()
{
    NewStrFree(&m_searchPath);
    delete m_table;
}

void ClCabDir::SetPath(const char* path)
{
    NewStrFree(&m_searchPath);
    m_searchPath = NewStrDup(path);
}

// Returns E_FAIL so that a caller can record the error and leave in one statement.
HRESULT ClCabDir::Fail(int code)
{
    m_error = CABERROR{code, 0, 1};
    return E_FAIL;
}

// An existing table is kept, so repeated CreateDir calls gather several cabinets in one directory.
bool ClCabDir::EnsureTable()
{
    if (!m_table)
        m_table = new (std::nothrow) ClHash<char[]>(19997, 64, 0x400000);
    return m_table != nullptr;
}

HRESULT ClCabDir::CreateDir(const char* folder, const char* cabinetFile)
{
    m_error = CABERROR{};
    if (!folder || !cabinetFile)
        return Fail(CABERR_OPEN);
    if (!EnsureTable())
        return Fail(CABERR_NO_MEMORY);
    ClCabReader reader;
    // The reader writes its errors straight into m_error, which is why a failed Copy below needs
    // no call of Fail.
    CabUseWinIo(reader, &m_error);

    const std::string path = std::string(folder) + cabinetFile;
    const CABHANDLE hf = CabWinOpen(path.c_str(), CAB_OPEN_FLAGS, CAB_OPEN_MODE);
    if (hf == -1)
        return Fail(CABERR_OPEN);
    // Also fills m_info, whose file count tells OnNotify when to stop. This handle serves the
    // check alone; Copy gets the name and folder instead.
    const int isCabinet = reader.IsCabinet(hf, &m_info);
    CabWinClose(hf);
    if (!isCabinet)
        return Fail(CABERR_NOT_CABINET);

    m_nameLength = std::strlen(cabinetFile);
    // Checked before the copy: 259 characters and the NUL just fill the 260-byte field.
    if (m_nameLength >= MAX_PATH)
        return Fail(-2);
    std::memcpy(m_work.cabinet, cabinetFile, m_nameLength + 1);
    m_notified = 0;
    // The last argument comes back as the notification's pv, from which Notify recovers the
    // object.
    return reader.Copy(cabinetFile, folder, 0, Notify, this) ? S_OK : E_FAIL;
}

CABHANDLE ClCabDir::Notify(int type, CABNOTIFICATION* notification)
{
    return static_cast<ClCabDir*>(notification->pv)->OnNotify(type, notification);
}

// The walk goes one file entry at a time: each enumerate notification tells
// where the next entry is, so every file gets the position of its own entry.
// Nothing is extracted.
CABHANDLE ClCabDir::OnNotify(int type, CABNOTIFICATION* notification)
{
    switch (type) {
    case CABNOTIFY_COPY_FILE: {
        const std::string key = NormalName(notification->psz1);
        BYTE data[kItemPositionSize + MAX_PATH];
        LeStore32(data, m_work.position);
        std::memcpy(data + kItemPositionSize, m_work.cabinet, m_nameLength + 1);
        // For "a.cab" the item is 4 + 5 + 1 = 10 bytes long.
        m_table->Store(key.c_str(), data, static_cast<unsigned short>(kItemPositionSize + m_nameLength + 1));
        // Zero in place of an output handle makes the reader skip the file's data.
        return 0;
    }
    case CABNOTIFY_ENUMERATE:
        // With 2 files, the first two notifications each note a position and ask for one more
        // entry; the third finds m_notified at 2 and asks for none, which ends the walk.
        if (m_notified == m_info.cFiles) {
            notification->iFolder = 0;
        } else {
            m_work.position = notification->cb;
            notification->iFolder = 1;
        }
        ++m_notified;
        return 0;
    default:
        // Partial files, closes and next-cabinet requests: a directory is
        // built from one cabinet, and files continued from another are not
        // its own.
        return 0;
    }
}

HRESULT ClCabDir::LoadDir(const void* image, unsigned imageSize)
{
    if (!m_table) {
        m_table = new (std::nothrow) ClHash<char[]>(0, 20, 0x400000);
        if (m_table)
            m_table->RestoreHash(image, imageSize);
        return S_OK;
    }
    // The image is restored into a table of its own first, so a faulty one is dropped before the
    // existing items are touched.
    ClHash<char[]> loaded(0, 20, 0x400000);
    if (loaded.RestoreHash(image, imageSize) != S_OK)
        return S_OK;
    void* item = nullptr;
    while (loaded.GetNext(item, &item)) {
        char* key = nullptr;
        void* data = nullptr;
        unsigned short length = 0;
        loaded.GetKey(item, &key, nullptr);
        loaded.GetData(item, &data, &length);
        m_table->Store(key, data, length);
    }
    return S_OK;
}

unsigned ClCabDir::GetDir(void** image)
{
    if (!image)
        return 0;
    *image = nullptr;
    return m_table ? m_table->StoreHash(image) : 0;
}

HRESULT ClCabDir::Find(const char* name, CABDIRENTRY* entry, int useSearchPath)
{
    if (!m_table || !name || !entry)
        return E_FAIL;
    if (useSearchPath && !m_searchPath)
        return E_INVALIDARG;
    void* found = nullptr;
    unsigned short length = 0;
    if (!m_table->Find(NormalName(name).c_str(), &found, &length))
        return E_FAIL;
    // A loaded image's data is checked here: a position, then a name that
    // ends inside the data and fits CABDIRENTRY.
    const BYTE* data = static_cast<const BYTE*>(found);
    // Without at least one byte after the position, the length passed to memchr below would be
    // zero or wrap around.
    if (length <= kItemPositionSize)
        return E_FAIL;
    const char* cabinet = reinterpret_cast<const char*>(data + kItemPositionSize);
    const void* nul = std::memchr(cabinet, 0, length - kItemPositionSize);
    // A name without a NUL counts as MAX_PATH long and so fails the next test.
    const size_t nameLength = nul ? static_cast<size_t>(static_cast<const char*>(nul) - cabinet) : MAX_PATH;
    if (nameLength >= MAX_PATH)
        return E_FAIL;

    if (useSearchPath) {
        // The path is built in a local buffer, so a failed search leaves the caller's entry
        // unchanged.
        char full[MAX_PATH];
        if (!SearchAlongPath(m_searchPath, cabinet, full))
            return E_FAIL;
        std::strcpy(entry->cabinet, full);
    } else {
        std::memcpy(entry->cabinet, cabinet, nameLength + 1);
    }
    entry->position = LeLoad32(data);
    return S_OK;
}
