// The profile functions over the process-wide cache of parsed files.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "classlib/services/ininode.h"
#include "classlib/services/initree.h"
#include "classlib/services/sfcprofile.h"

namespace {

constexpr int kProfileSlots = 5;
constexpr size_t kMaxKeyNames = 512;
constexpr size_t kMaxSectionNames = 16384;
constexpr int kSectionKeysBufferSize = 4096;

class ClProfileCache : public ClSrvCache {
public:
    ClProfileCache() { Create(kProfileSlots, RUNTIME_CLASS(ClSfcProfile), 0); }
};

ClSrvCache& ProfileCache()
{
    // Built on the first call, so the slots exist before any lookup.
    static ClProfileCache s_cache;
    return s_cache;
}

void WriteBackAtExit()
{
    // The handler is registered after s_cache was constructed, and exit work runs in reverse
    // order, so the cache still exists here.
    ProfileCache().Reset();
}

// The parsed file, loaded into the cache when needed; null when it cannot
// be loaded.
ClSfcProfile* GetProfile(LPCSTR file)
{
    // strlen below needs a text, so a null name ends here.
    if (!file)
        return nullptr;
    auto* profile = static_cast<ClSfcProfile*>(ProfileCache().Get(file, static_cast<UINT>(strlen(file)), 0));
    // Changed files are written back at exit. The handler is registered
    // after the first load, so it runs before the file layer's own state
    // (made by that load at the latest) is torn down.
    static bool s_writeBackRegistered = false;
    if (profile && !s_writeBackRegistered) {
        s_writeBackRegistered = true;
        std::atexit(WriteBackAtExit);
    }
    return profile;
}

// The cached copy of file, never loading it.
ClSfcProfile* FindProfile(LPCSTR file)
{
    ClSrvCache& cache = ProfileCache();
    // Walks the slots itself, because Get would load a missing file and might reuse a slot for it.
    // IsKey resolves the name to a full path, so a relative name finds its record too. file must
    // not be null.
    for (int i = 0; i < cache.GetSlotCount(); ++i) {
        ClSrvCacheRecord* record = cache.GetSlot(i);
        if (record && !record->IsEmpty() && record->IsKey(file, static_cast<UINT>(strlen(file)), 0))
            return static_cast<ClSfcProfile*>(record);
    }
    return nullptr;
}

int CopyCut(LPCSTR text, LPSTR buffer, int size)
{
    // Needs a size of at least 1. With size 5, "profile" gives min(7, 4) = 4: "prof" is copied,
    // the terminator goes to buffer[4] and 4 is returned.
    int length = std::min(static_cast<int>(strlen(text)), size - 1);
    memcpy(buffer, text, static_cast<size_t>(length));
    buffer[length] = '\0';
    return length;
}

// Names one after another, each with its terminator, then one more; a list
// that does not fit is cut at size - 2. The position of the last name's
// terminator.
int WriteNameList(const std::vector<ClIniKeyNode*>& nodes, size_t maxNames, LPSTR buffer, int size)
{
    // One byte cannot hold the two closing terminators, so the list is just empty. The callers
    // have already ruled out sizes below 1.
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    int position = 0;
    int lastTerminator = 0;
    for (size_t i = 0; i < std::min(nodes.size(), maxNames); ++i) {
        const CString& name = nodes[i]->m_strName;
        int length = name.GetLength();
        // One byte stays reserved for the final terminator. For "ab" and "cde" in 8 bytes, the
        // second name needs 3 + 3 + 1 = 7, which fits, and the result is 6. In 7 bytes it does
        // not: room is 2, "cd" is copied, bytes 5 and 6 become terminators and the result is 5.
        if (position + length + 1 > size - 1) {
            // room is smaller than the name here, so the copy stays inside it. It can be 0 or -1
            // when earlier names filled the buffer; then nothing is copied.
            int room = size - 2 - position;
            if (room > 0)
                memcpy(buffer + position, name.GetString(), static_cast<size_t>(room));
            buffer[size - 2] = '\0';
            buffer[size - 1] = '\0';
            return size - 2;
        }
        memcpy(buffer + position, name.GetString(), static_cast<size_t>(length));
        lastTerminator = position + length;
        buffer[lastTerminator] = '\0';
        position = lastTerminator + 1;
    }
    buffer[position] = '\0';
    return lastTerminator;
}

ClIniSectionNode* FindSection(ClSfcProfile* profile, LPCSTR section)
{
    return IniFindSection(profile->GetFile(), section, FALSE);
}

}  // namespace

int SfcCheckProfileKey(LPCSTR section, LPCSTR key, LPCSTR file)
{
    ClSfcProfile* profile = section ? GetProfile(file) : nullptr;
    ClIniSectionNode* found = profile ? FindSection(profile, section) : nullptr;
    if (!found)
        return 0;
    // Groups as (!key or key found) ? 1 : 0, so without a key the section alone is enough.
    return !key || IniFindKey(found, key) ? 1 : 0;
}

int SfcGetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size, LPCSTR file,
                        int* failed)
{
    if (failed)
        *failed = 0;
    // Loaded before the buffer is checked, so a call with a null buffer still learns through
    // failed whether the file can be loaded.
    ClSfcProfile* profile = GetProfile(file);
    if (!profile) {
        if (failed)
            *failed = 1;
        return 0;
    }
    if (!buffer || size < 1)
        return 0;
    if (!section)
        return WriteNameList(IniListNodes(profile->GetFile(), nullptr, TRUE), kMaxSectionNames, buffer, size);
    ClIniSectionNode* found = FindSection(profile, section);
    if (!key) {
        if (!found) {
            buffer[0] = '\0';
            return 0;
        }
        return WriteNameList(IniListNodes(found, nullptr, FALSE), kMaxKeyNames, buffer, size);
    }
    if (!defaultValue)
        defaultValue = "";
    // A missing section is treated like a missing key: both lead to the default, with failed left
    // at 0. Only a key that exists but yields no value sets failed.
    ClIniKeyNode* keyNode = found ? IniFindKey(found, key) : nullptr;
    if (!keyNode)
        return CopyCut(defaultValue, buffer, size);
    LPCSTR value = IniGetValue(keyNode);
    if (!value) {
        if (failed)
            *failed = 1;
        CopyCut(defaultValue, buffer, size);
        return 0;
    }
    return CopyCut(value, buffer, size);
}

int SfcGetProfileSectionKeys(LPCSTR section, LPCSTR prefix, LPCSTR** names, LPCSTR file)
{
    static LPCSTR s_names[kMaxKeyNames];
    static char s_buffer[kSectionKeysBufferSize];
    if (!section || !prefix || !names || !file)
        return 0;
    *names = s_names;
    ClSfcProfile* profile = GetProfile(file);
    ClIniSectionNode* found = profile ? FindSection(profile, section) : nullptr;
    // *names is already set here, and the array may still hold entries of an earlier call, so the
    // caller must go by the count.
    if (!found)
        return 0;
    int count = 0;
    size_t used = 0;
    for (ClIniKeyNode* node : IniListNodes(found, prefix, FALSE)) {
        size_t length = static_cast<size_t>(node->m_strName.GetLength());
        // An exact fit is accepted: with 4,090 bytes used, a name of 5 takes the last 6, while one
        // of 6 ends the loop. Later, shorter names are not tried, so the result is an unbroken run
        // from the start of the list.
        if (static_cast<size_t>(count) == kMaxKeyNames || used + length + 1 > sizeof s_buffer)
            break;
        memcpy(s_buffer + used, node->m_strName.GetString(), length + 1);
        s_names[count++] = s_buffer + used;
        used += length + 1;
    }
    return count;
}

int SfcWriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file)
{
    // key and value are ignored in this form.
    if (!section) {
        ClSfcProfile* profile = GetProfile(file);
        return profile && profile->Flush() ? 1 : 0;
    }
    if (!key || !value)
        return 0;
    ClSfcProfile* profile = GetProfile(file);
    ClIniSectionNode* found = profile ? FindSection(profile, section) : nullptr;
    ClIniKeyNode* keyNode = found ? IniFindKey(found, key) : nullptr;
    // Changes only the parsed tree; the file is written by a later Flush. Missing sections and
    // keys are not created.
    return keyNode && IniSetKeyValue(keyNode, value, TRUE) ? 1 : 0;
}

BOOL SfcFlushProfileFile(LPCSTR file)
{
    ClSfcProfile* profile = file ? FindProfile(file) : nullptr;
    if (!profile)
        return TRUE;
    // Has to succeed before Clear, which drops the tree whatever its own write gives and would
    // lose the changes.
    if (!profile->Flush())
        return FALSE;
    profile->Clear();
    return TRUE;
}
