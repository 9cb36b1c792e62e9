// Module and program paths, local servers, the heap's use, and the shell
// hooks for the clipboard and the notification-area icon.
#include <malloc.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>
#include <string>

#include "base/comhelp.h"
#include "platform/com/combase.h"
#include "platform/win/codepage.h"
#include "platform/win/module.h"

namespace {

constexpr size_t kTipCapacity = 64;  // 63 characters and the NUL

std::atomic<long long> g_lastHeapUsage{0};

// Guards g_hooks, whose three pointers must be replaced and read as one set.
std::mutex g_hooksLock;
SrvShellHooks g_hooks = {};

// Hands out a copy so that the lock is released before a hook runs. A hook may therefore call
// SrvSetShellHooks itself; with the lock still held, that would deadlock on the non-recursive
// mutex.
SrvShellHooks CurrentHooks()
{
    std::lock_guard<std::mutex> guard(g_hooksLock);
    return g_hooks;
}

// The position after the last '\' or '/', or 0.
size_t AfterLastSeparator(const char* path)
{
    const char* back = std::strrchr(path, '\\');
    const char* slash = std::strrchr(path, '/');
    // The later separator wins, so mixed paths work: in "C:\a/b" the '\' is at 2 and the '/' at 4,
    // which gives 5.
    const char* last = back > slash ? back : slash;
    return last != nullptr ? static_cast<size_t>(last - path) + 1 : 0;
}

}  // namespace

// "C:\bin\kit.ocx" becomes "kit" and returns 3, for which size must be at least 4. A name that
// does not fit is refused, not cut, and name is left untouched on every failure.
int SrvGetModuleName(char* name, int size, HINSTANCE module)
{
    if (name == nullptr)
        return 0;
    char path[1024];
    if (GetModuleFileNameA(module, path, sizeof(path)) == 0)
        return 0;
    std::string file = path + AfterLastSeparator(path);
    // Only the last extension goes: "a.b.dll" becomes "a.b".
    size_t dot = file.rfind('.');
    if (dot != std::string::npos)
        file.resize(dot);
    if (file.empty() || size <= 0 || file.size() + 1 > static_cast<size_t>(size))
        return 0;
    std::memcpy(name, file.c_str(), file.size() + 1);
    return static_cast<int>(file.size());
}

DWORD SrvGetAppPath(char* folder, DWORD size, const char* path)
{
    if (folder == nullptr || size == 0)
        return 0;
    // Declared at function level because path may point into it until the copy below.
    char program[MAX_PATH];
    if (path == nullptr) {
        if (GetModuleFileNameA(nullptr, program, sizeof(program)) == 0)
            return 0;
        path = program;
    }
    size_t after = AfterLastSeparator(path);
    // The separator itself is left out: for "C:\app\x.exe" after is 7 and length 6, so the folder
    // is "C:\app" and the result 7.
    size_t length = after > 0 ? after - 1 : std::strlen(path);
    if (length >= size)
        length = size - 1;
    // memmove, not memcpy, lets the caller pass the same buffer as path and folder.
    std::memmove(folder, path, length);
    folder[length] = 0;
    return static_cast<DWORD>(length + 1);
}

char* GetExeFromProgID(const char* progId, char* command, int size)
{
    if (progId == nullptr || command == nullptr || size <= 0)
        return nullptr;
    CLSID clsid;
    std::u16string wideProgId = AnsiToUtf16(progId);
    if (FAILED(CLSIDFromProgID(wideProgId.c_str(), &clsid)))
        return nullptr;
    command[0] = 0;
    HKEY classes = nullptr;
    if (RegConnectRegistryA(nullptr, HKEY_CLASSES_ROOT, &classes) != ERROR_SUCCESS)
        return nullptr;
    char id[39];
    SrvCLSIDtoChar(clsid, id, sizeof(id));
    HKEY server = nullptr;
    if (RegOpenKeyExA(classes, (std::string("CLSID\\") + id + "\\LocalServer32").c_str(), 0, KEY_QUERY_VALUE,
                      &server) != ERROR_SUCCESS)
        return nullptr;
    DWORD type = REG_NONE;
    // Goes in as the buffer's capacity and comes back as the stored size, including a stored NUL.
    DWORD bytes = static_cast<DWORD>(size);
    LONG err = RegQueryValueExA(server, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(command), &bytes);
    RegCloseKey(server);
    // The last stored byte must be the NUL, since the searches below run to the end of the string.
    if (err != ERROR_SUCCESS || type != REG_SZ || bytes == 0 || command[bytes - 1] != 0) {
        // Missing, not text, too long for the buffer, or stored without its NUL.
        command[0] = 0;
        return nullptr;
    }
    // Cut the arguments: behind the closing quote of a quoted path, else at the last blank.
    char* cut = std::strrchr(command, '"');
    // The quotes stay in the result. Writing cut[1] is in range because at least the NUL follows
    // the quote.
    if (cut != nullptr)
        cut[1] = 0;
    else if ((cut = std::strrchr(command, ' ')) != nullptr)
        *cut = 0;
    return command;
}

int CalcHeapUsage(int* change)
{
    struct mallinfo2 info = mallinfo2();
    long long sum = static_cast<long long>(info.uordblks);
    // Storing the new sum and fetching the old one is a single atomic step, so two threads never
    // measure against the same earlier call.
    long long previous = g_lastHeapUsage.exchange(sum);
    if (change != nullptr) {
        // The difference is taken in 64 bits and then clamped to int: a growth of 3000000000 bytes
        // is reported as 2147483647 and does not wrap to a negative number.
        long long diff = sum - previous;
        *change = static_cast<int>(diff > INT_MAX ? INT_MAX : diff < INT_MIN ? INT_MIN : diff);
    }
    return static_cast<int>(sum > INT_MAX ? INT_MAX : sum);
}

void SrvSetShellHooks(const SrvShellHooks* hooks)
{
    std::lock_guard<std::mutex> guard(g_hooksLock);
    g_hooks = hooks != nullptr ? *hooks : SrvShellHooks{};
}

int SrvTextToClipboard(const char* text)
{
    SrvShellHooks hooks = CurrentHooks();
    if (text == nullptr || hooks.m_textToClipboard == nullptr)
        return 0;
    return hooks.m_textToClipboard(text) ? 1 : 0;
}

BOOL TaskBarAddIcon(HWND window, UINT id, const char* icon, const char* tip, UINT message)
{
    SrvShellHooks hooks = CurrentHooks();
    if (hooks.m_addIcon == nullptr)
        return FALSE;
    // A null tip reaches the hook as this empty text, never as a null pointer.
    char shortTip[kTipCapacity] = "";
    if (tip != nullptr) {
        std::strncpy(shortTip, tip, kTipCapacity - 1);
        shortTip[kTipCapacity - 1] = 0;
    }
    return hooks.m_addIcon(window, id, icon, shortTip, message);
}

BOOL TaskBarDeleteIcon(HWND window, UINT id)
{
    SrvShellHooks hooks = CurrentHooks();
    return hooks.m_deleteIcon != nullptr ? hooks.m_deleteIcon(window, id) : FALSE;
}
