#include "classlib/services/sfcfilestring.h"

#include <string>
#include <vector>

IMPLEMENT_DYNCREATE(ClSfcFileStringItem, CObject)

BOOL ClSfcFileStringItem::Create(const char*) { return FALSE; }

const char* ClSfcFileStringItem::Save(CString*) const { return nullptr; }

BOOL ClSfcFileStringItem::Copy(const ClSfcFileStringItem*) { return FALSE; }

BOOL ClSfcFileStringItem::IsEqual(ClSfcFileStringItem*) const { return FALSE; }

namespace {

// The name of the new file a save writes beside the list's file.
constexpr char kWorkSuffix[] = ".new~";

HRESULT LastErrorResult()
{
    const DWORD err = GetLastError();
    return err ? HRESULT_FROM_WIN32(err) : E_FAIL;
}

// Reads the whole file from its start through the handle; false on a read failure.
bool ReadAll(HANDLE file, std::vector<char>* bytes)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size) || size.QuadPart > 0x7FFFFFFF)
        return false;
    bytes->resize(static_cast<size_t>(size.QuadPart));
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
        return false;
    size_t done = 0;
    while (done < bytes->size()) {
        DWORD got = 0;
        if (!ReadFile(file, bytes->data() + done, static_cast<DWORD>(bytes->size() - done), &got, nullptr))
            return false;
        if (got == 0)
            break;  // the file shrank meanwhile: take what is there
        done += got;
    }
    bytes->resize(done);
    return true;
}

}  // namespace

ClSfcFileString::ClSfcFileString() : m_hFile(INVALID_HANDLE_VALUE), m_dwAccess(0), m_pItemClass(nullptr) {}

ClSfcFileString::~ClSfcFileString()
{
    DeleteItems();
    Close();
}

HRESULT ClSfcFileString::Create(CRuntimeClass* itemClass)
{
    if (!itemClass || !itemClass->IsDerivedFrom(RUNTIME_CLASS(ClSfcFileStringItem)))
        return E_FAIL;
    DeleteItems();
    m_pItemClass = itemClass;
    return S_OK;
}

HRESULT ClSfcFileString::Read(const char* fileName, DWORD access)
{
    if (!fileName || !m_pItemClass)
        return E_FAIL;
    Close();
    if (access & GENERIC_WRITE)
        m_hFile = CreateFileA(fileName, access, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    else
        m_hFile = CreateFileA(fileName, access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE)
        return E_FAIL;
    m_strFileName = fileName;
    m_dwAccess = access;
    std::vector<char> bytes;
    if (!ReadAll(m_hFile, &bytes)) {
        // Unread, the file must not stay open for a Save that would overwrite it.
        Close();
        return E_FAIL;
    }
    AddLines(bytes.data(), bytes.data() + bytes.size());
    return S_OK;
}

void ClSfcFileString::AddLines(const char* begin, const char* limit)
{
    // A break ends a line; a "\r\n" pair leaves an empty line between its
    // two characters, which is skipped like any empty line. Only pointers
    // inside [begin, limit] are formed: an empty file may have none at all.
    for (const char* line = begin; line != limit;) {
        const char* p = line;
        while (p != limit && *p != '\r' && *p != '\n')
            ++p;
        if (p != line && *line != ';') {
            const std::string text(line, p);
            ClSfcFileStringItem* item = NewItem();
            if (item && item->Create(text.c_str()))
                m_arrItems.Add(item);
            else
                delete item;
        }
        line = p == limit ? p : p + 1;
    }
}

HRESULT ClSfcFileString::Save()
{
    if (m_hFile == INVALID_HANDLE_VALUE)
        return E_FAIL;
    std::string text;
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
        CString line;
        const char* saved = static_cast<const ClSfcFileStringItem*>(m_arrItems[i])->Save(&line);
        if (!saved)
            continue;
        text += saved;
        text += "\r\n";
    }
    // The items go to a new file beside the old one, which the rename then
    // replaces in one step: a crash or a full disk before it leaves the old
    // file whole.
    const std::string work = std::string(m_strFileName) + kWorkSuffix;
    HANDLE file = CreateFileA(work.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastErrorResult();
    DWORD written = 0;
    bool ok = text.empty() || (WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                               written == text.size());
    ok = ok && FlushFileBuffers(file);
    HRESULT hr = ok ? S_OK : LastErrorResult();
    CloseHandle(file);
    if (ok && !MoveFileExA(work.c_str(), m_strFileName, MOVEFILE_REPLACE_EXISTING))
        hr = LastErrorResult();
    if (FAILED(hr)) {
        DeleteFileA(work.c_str());
        return hr;
    }
    // The handle still holds the replaced file; keep the new one open instead.
    HANDLE reopened = CreateFileA(m_strFileName, m_dwAccess, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (reopened != INVALID_HANDLE_VALUE) {
        CloseHandle(m_hFile);
        m_hFile = reopened;
    }
    return S_OK;
}

void ClSfcFileString::Close()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

int ClSfcFileString::GetCountItem() const { return static_cast<int>(m_arrItems.GetSize()); }

ClSfcFileStringItem* ClSfcFileString::GetItem(int index) const
{
    if (index < 0 || index >= GetCountItem())
        return nullptr;
    return static_cast<ClSfcFileStringItem*>(m_arrItems[index]);
}

int ClSfcFileString::FindItem(ClSfcFileStringItem* item) const
{
    if (!item)
        return -1;
    for (int i = 0; i < GetCountItem(); ++i)
        if (item->IsEqual(GetItem(i)))
            return i;
    return -1;
}

HRESULT ClSfcFileString::Add(ClSfcFileStringItem* item, int replace)
{
    if (!item || !m_pItemClass)
        return E_FAIL;
    ClSfcFileStringItem* copy = NewItem();
    if (!copy)
        return E_FAIL;
    if (!copy->Copy(item)) {
        delete copy;
        return S_OK;
    }
    const int equal = replace ? FindItem(copy) : -1;
    if (equal >= 0) {
        delete GetItem(equal);
        m_arrItems[equal] = copy;
    } else {
        m_arrItems.Add(copy);
    }
    return S_OK;
}

ClSfcFileStringItem* ClSfcFileString::NewItem() const
{
    CObject* object = m_pItemClass->CreateObject();
    if (object && !object->IsKindOf(RUNTIME_CLASS(ClSfcFileStringItem))) {
        delete object;
        return nullptr;
    }
    return static_cast<ClSfcFileStringItem*>(object);
}

void ClSfcFileString::DeleteItems()
{
    for (int i = 0; i < GetCountItem(); ++i)
        delete GetItem(i);
    m_arrItems.RemoveAll();
}
