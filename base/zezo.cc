/*
 * Carries a kit from loading to release and holds the primitives the cleaning rules are built on.
 * Init runs LoadModule, BindFunctions and OpenKit in that order, each needing what the one before
 * left in the members, and only then sets up the lists, tables and text buffers. LexForm passes
 * the word to _LexForm, which comes back here for CallLexForm, StopWrd and DeleteFormA; all of
 * them work on the shared m_forms. Release undoes everything and runs before each new Init and on
 * destruction.
 */
#include "base/zezo.h"

#include <climits>
#include <cstring>
#include <string>

#include "base/zezoremap.h"

namespace {

// Stands in for KitCom's own path while a test has set it.
std::string g_testOwnPath;
bool g_hasTestOwnPath = false;

struct ClZezoKind {
    const char* m_moduleName;
    const STOPPAIR* m_stopList;
    int m_nStopList;
    const DWORD* m_whiteList;
    int m_nWhiteList;
};

// Leaves out untouched for an unknown kind. Kinds 1 and 2 get an empty white list, so InWhiteList
// is false for every id there.
bool KindFor(int kind, ClZezoKind* out) {
    switch (kind) {
    case 1:
        *out = {"Zezo_wf.dll", ClZezo::m_StopList_v1, ClZezo::m_nStopListSize_v1, nullptr, 0};
        return true;
    case 2:
        *out = {"InWF32ML.dll", ClZezo::m_StopList_v2, ClZezo::m_nStopListSize_v2, nullptr, 0};
        return true;
    case 3:
        *out = {"InWF32ML_16.dll", ClZezo::m_StopList_v3, ClZezo::m_nStopListSize_v3, ClZezo::m_WhiteList_v3,
                ClZezo::m_nWhiteListSize_v3};
        return true;
    default:
        return false;
    }
}

// KitCom's own file path in Windows form, or "" when it cannot be had whole.
std::string OwnPath() {
    if (g_hasTestOwnPath) return g_testOwnPath;
    HMODULE self = ModuleFromAddress(reinterpret_cast<const void*>(&KindFor));
    char path[PATH_MAX];
    DWORD length = GetModuleFileNameA(self, path, sizeof(path));
    // A length that reaches the buffer size means a cut path. The empty result has no separator,
    // so LoadModule then answers kMissing.
    return length == 0 || length >= sizeof(path) ? std::string() : std::string(path, length);
}

// F is deduced from the member passed in, so the cast follows that member's own signature.
template <class F>
bool Bind(HMODULE module, const char* name, F* function) {
    *function = reinterpret_cast<F>(GetProcAddress(module, name));
    return *function != nullptr;
}

}  // namespace

ClZezo::ClZezo() = default;

ClZezo::~ClZezo() { Release(); }

void ClZezo::Release() {
    // Everything below is set only while a module is loaded, and a failed Init clears its own
    // module, so a null module means nothing is left to free.
    if (m_module == nullptr) return;
    // The close functions live inside the module, so they must run before FreeLibrary.
    if (m_handle != 0) {
        m_WFCloseMdt(m_handle);
        m_WFCloseUdr(m_handle);
        m_WFTerminate(m_handle);
        m_handle = 0;
    }
    FreeLibrary(m_module);
    m_module = nullptr;
    delete[] m_textBuffers;
    m_textBuffers = nullptr;
    delete m_tableA;
    delete m_tableB;
    delete m_tableC;
    m_tableA = m_tableB = m_tableC = nullptr;
    m_WFInit = nullptr;
    m_WFOpenMdt = nullptr;
    m_WFOpenUdr = nullptr;
    m_WFLexForm12 = nullptr;
    m_WFLexForm3 = nullptr;
    m_WFAllForms = nullptr;
    m_WFCloseMdt = m_WFCloseUdr = m_WFTerminate = nullptr;
    m_forms = _LexForms();
    m_kind = 0;
}

int ClZezo::Init(int kind, const unsigned char* mainDictionary, const unsigned char* userDictionary,
                 const char* remapFile, int withTableC) {
    Release();
    ClZezoKind chosen;
    if (!KindFor(kind, &chosen)) return kMissing;
    m_kind = kind;  // binding depends on it; cleared again on failure
    int result = LoadModule(chosen.m_moduleName);
    if (result == 0) result = BindFunctions();
    if (result == 0) result = OpenKit(mainDictionary, userDictionary);
    if (result != 0) {
        // When loading or binding failed, the handle is still 0, so WFTerminate is not called
        // through a pointer that may be unbound.
        if (m_handle != 0) m_WFTerminate(m_handle);
        m_handle = 0;
        if (m_module) FreeLibrary(m_module);
        m_module = nullptr;
        m_kind = 0;
        return result;
    }
    m_stopList = chosen.m_stopList;
    m_nStopList = chosen.m_nStopList;
    m_whiteList = chosen.m_whiteList;
    m_nWhiteList = chosen.m_nWhiteList;

    ClZezoRemapTables tables = ReadZezoRemapFile(remapFile, kind, withTableC != 0);
    m_tableA = tables.m_tableA;
    m_tableB = tables.m_tableB;
    m_tableC = tables.m_tableC;

    m_textBuffers = new char[WF_MAX_ENTRIES * kTextSize]();
    // Each entry keeps its own slot for the life of the kit: with 200-byte slots, entry 3 points
    // at byte 600.
    for (int i = 0; i < WF_MAX_ENTRIES; ++i) m_forms.entries[i].text = m_textBuffers + i * kTextSize;
    return 0;
}

// The module's path is KitCom's own with the file name (behind the later of
// the last '\' and the last '/') replaced.
int ClZezo::LoadModule(const char* moduleName) {
    std::string path = OwnPath();
    size_t separator = path.find_last_of("\\/");
    if (separator == std::string::npos) return kMissing;
    path.replace(separator + 1, std::string::npos, moduleName);
    m_module = LoadLibraryA(path.c_str());
    return m_module ? 0 : kMissing;
}

int ClZezo::BindFunctions() {
    bool bound = Bind(m_module, "WFInit", &m_WFInit) && Bind(m_module, "WFOpenMdt", &m_WFOpenMdt) &&
                 Bind(m_module, "WFOpenUdr", &m_WFOpenUdr) && Bind(m_module, "WFCloseMdt", &m_WFCloseMdt) &&
                 Bind(m_module, "WFCloseUdr", &m_WFCloseUdr) && Bind(m_module, "WFTerminate", &m_WFTerminate);
    // Both signatures are exported under the one name WFLexForm, so m_kind decides which pointer
    // receives it; CallLexForm must branch the same way.
    if (bound && m_kind == 3)
        bound = Bind(m_module, "WFLexForm", &m_WFLexForm3) && Bind(m_module, "WFAllForms", &m_WFAllForms);
    else if (bound)
        bound = Bind(m_module, "WFLexForm", &m_WFLexForm12);
    return bound ? 0 : kMissing;
}

// Stops at the first failing call and leaves any handle it got for Init to terminate.
int ClZezo::OpenKit(const unsigned char* mainDictionary, const unsigned char* userDictionary) {
    int result = m_WFInit(&m_handle);
    if (result == 0) result = m_WFOpenMdt(m_handle, reinterpret_cast<const char*>(mainDictionary));
    if (result == 0 && userDictionary != nullptr)
        result = m_WFOpenUdr(m_handle, reinterpret_cast<const char*>(userDictionary));
    return result;
}

int ClZezo::CallLexForm(const char* word, unsigned short* count, WFENTRY* entries) {
    // The kit overwrites count, so the capacity is saved first. With room for 20, a reported 23 is
    // cut to 20 and loops over the entries stay inside the array.
    const unsigned short capacity = *count;
    int result;
    if (m_kind == 3) {
        int mode = 1;
        result = m_WFLexForm3(m_handle, word, &mode, count, entries);
        // Turns kind 3's success with no entries into the no-lexeme code, which is also what lets
        // _LexForm start its retry.
        if (result == 0 && *count == 0) result = WF_NO_LEXEME;
    } else {
        result = m_WFLexForm12(m_handle, word, count, entries);
    }
    if (*count > capacity) *count = capacity;
    return result;
}

_LexForms* ClZezo::LexForm(const char* word) {
    if (word == nullptr || m_module == nullptr) {
        m_forms.count = 0;
        return &m_forms;
    }
    m_forms.count = WF_MAX_ENTRIES;
    m_forms.status = 0;
    int result = _LexForm(word, 1);
    if (result != 0) {
        m_forms.count = 0;
        if (result == kRefused) m_forms.status = 1;
    }
    return &m_forms;
}

// Copies the text bytes, not the pointers, so every entry keeps its own buffer. With ids 5, 6, 7
// and index 1, the list becomes 5, 7 and index 0; the loop's increment then lands on 7, which has
// not been checked yet.
void ClZezo::DeleteFormA(int& index) {
    if (index < 0 || index >= m_forms.count) return;
    for (int i = index; i + 1 < m_forms.count; ++i) {
        WFENTRY& to = m_forms.entries[i];
        const WFENTRY& from = m_forms.entries[i + 1];
        std::memcpy(to.text, from.text, kTextSize);
        to.pos = from.pos;
        to.id = from.id;
        to.idHigh = from.idHigh;
    }
    --m_forms.count;
    --index;
}

// The first pair with the id wins, and other stays unwritten when there is none. A null list is
// fine as long as its size is 0.
int ClZezo::StopWrd(DWORD id, DWORD* other) const {
    for (int i = 0; i < m_nStopList; ++i) {
        if (m_stopList[i].id == id) {
            *other = m_stopList[i].other;
            return 1;
        }
    }
    return 0;
}

void ClZezo::TestSetOwnPath(const char* path) {
    g_hasTestOwnPath = path != nullptr;
    g_testOwnPath = path ? path : "";
}

// Call this after Init, since a successful Init sets the lists of its kind again.
void ClZezo::TestSetStopList(const STOPPAIR* list, int size) {
    m_stopList = list;
    m_nStopList = size;
}

void ClZezo::TestSetWhiteList(const DWORD* list, int size) {
    m_whiteList = list;
    m_nWhiteList = size;
}
