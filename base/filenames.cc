/*
 * Joins and takes apart path text in buffers the caller supplies, without checking their room. The
 * functions for folder part, file name and reference share a scan for the last folder end and a
 * move that allows overlap, so a result may replace its own source. The joining functions build
 * their text in a separate string first, for the same reason.
 */
#include "base/filenames.h"

#include <cstring>
#include <string>

#include "base/texthelp.h"

namespace {

bool IsFolderEnd(char c)
{
    return c == '\\' || c == '/' || c == ':';
}

// The position behind the last folder end in [begin, end), or begin.
const char* AfterLastFolderEnd(const char* begin, const char* end)
{
    // Looks at the character before p, so the result points behind the separator: in "C:\a\f.txt"
    // it points at "f.txt".
    for (const char* p = end; p > begin; --p) {
        if (IsFolderEnd(p[-1]))
            return p;
    }
    return begin;
}

// [begin, end) into dst with a NUL; the range may lie inside dst.
char* PutRange(char* dst, const char* begin, const char* end)
{
    size_t length = static_cast<size_t>(end - begin);
    std::memmove(dst, begin, length);
    // The NUL goes in after the move, because this position may lie inside the source range.
    dst[length] = '\0';
    return dst;
}

char* MakeEmpty(char* dst)
{
    if (dst)
        *dst = '\0';
    return nullptr;
}

}  // namespace

char* MakeName(char* dst, const char* folder, const char* name)
{
    if (!dst)
        return nullptr;
    if (!folder || !name)
        return MakeEmpty(dst);
    // Joined apart first: dst may be folder or name.
    std::string joined(folder);
    if (!joined.empty() && joined.back() != '\\' && joined.back() != '/')
        joined += '\\';
    joined += name;
    std::memcpy(dst, joined.c_str(), joined.size() + 1);
    return dst;
}

char* MakeFilName(char* dst, const char* folder, const char* src)
{
    if (!dst)
        return nullptr;
    if (!src)
        return MakeEmpty(dst);
    // Reads at most six characters, so "abcdefgh" becomes "mabcdef.fil" while "abc" stays "mabc".
    std::string name = "m" + std::string(src, strnlen(src, 6));
    if (name.size() == 7)
        name += ".fil";
    return MakeName(dst, folder, name.c_str());
}

int CompareExtension(const char* name, const char* ext)
{
    if (!name || !ext)
        return 1;
    size_t nameLength = std::strlen(name);
    size_t extLength = std::strlen(ext);
    // Guarantees a character before the tail, so tail[-1] stays inside name. ext comes without its
    // dot: "a.fil" matches "fil".
    if (nameLength <= extLength)
        return 1;
    const char* tail = name + nameLength - extLength;
    return tail[-1] == '.' && AnsiStrCmp(tail, ext) == 0 ? 0 : 1;
}

int GetDriverNum(int letter)
{
    if (letter >= 'A' && letter <= 'Z')
        return letter - 'A';
    if (letter >= 'a' && letter <= 'z')
        return letter - 'a';
    return -1;
}

char* GetFilePath(const char* path, char* dst)
{
    if (!dst)
        return nullptr;
    if (!path)
        return MakeEmpty(dst);
    return PutRange(dst, path, AfterLastFolderEnd(path, path + std::strlen(path)));
}

char* GetFileNameFromPath(const char* path, char* dst)
{
    if (!dst)
        return nullptr;
    if (!path)
        return MakeEmpty(dst);
    const char* end = path + std::strlen(path);
    return PutRange(dst, AfterLastFolderEnd(path, end), end);
}

char* GetOnlyFileName(const char* path, char* dst)
{
    if (!GetFileNameFromPath(path, dst))
        return nullptr;
    // Searched in the name alone, so a dot in a folder does not count: "C:\a.b\file" gives "file".
    if (char* dot = std::strrchr(dst, '.'))
        *dot = '\0';
    return dst;
}

char* GetFileExtention(const char* path, char* dst)
{
    if (!dst)
        return nullptr;
    if (!path)
        return MakeEmpty(dst);
    const char* dot = std::strrchr(path, '.');
    const char* end = path + std::strlen(path);
    return PutRange(dst, dot ? dot + 1 : end, end);
}

char* GetRefFileName(const char* reference, char* dst)
{
    if (!dst)
        return nullptr;
    if (!reference) {
        *dst = '\0';
        return dst;
    }
    // The '#' is found first so that separators behind it are ignored: "a/b.htm#x/y" gives
    // "b.htm".
    const char* limit = std::strchr(reference, '#');
    if (!limit)
        limit = reference + std::strlen(reference);
    return PutRange(dst, AfterLastFolderEnd(reference, limit), limit);
}
