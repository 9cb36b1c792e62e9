/*
 * Loads a fake kit module, binds its script functions by name and points ClZezo at the module's
 * folder for as long as the object lives. A test therefore creates the kit, scripts its answers
 * and only then calls Init. The free functions locate the build, name each kind's module and split
 * form lists.
 */
#include "base/tests/zezotestkit.h"

#include <cstdlib>
#include <cstring>

namespace zezotest {

std::string BinDir() {
    const char* binDir = std::getenv("ORV_TEST_BINDIR");
    return binDir != nullptr ? std::string(binDir) : ProgramHostFolder();
}

FakeKit::FakeKit(const char* folder, const char* moduleFile) {
    const std::string dir = BinDir() + "/" + folder;
    m_module = LoadModuleHostPath(dir + "/" + moduleFile);
    // The loader replaces the file name of KitCom's path with the module's.
    ClZezo::TestSetOwnPath((dir + "/libKitCom.so").c_str());
    // Without a module the script pointers stay null, so check Loaded() before scripting.
    if (m_module == nullptr) return;
    m_reset = reinterpret_cast<PFN_FakeKitReset>(GetProcAddress(m_module, "FakeKitReset"));
    m_setOpenResults = reinterpret_cast<PFN_FakeKitSetOpenResults>(GetProcAddress(m_module, "FakeKitSetOpenResults"));
    m_answer = reinterpret_cast<PFN_FakeKitAnswer>(GetProcAddress(m_module, "FakeKitAnswer"));
    m_forms = reinterpret_cast<PFN_FakeKitForms>(GetProcAddress(m_module, "FakeKitForms"));
    m_calls = reinterpret_cast<PFN_FakeKitCalls>(GetProcAddress(m_module, "FakeKitCalls"));
    m_reset();
}

FakeKit::~FakeKit() {
    ClZezo::TestSetOwnPath(nullptr);
    if (m_module != nullptr) FreeLibrary(m_module);
}

void FakeKit::Forms(const char* lemma, int pos, const std::string& forms) const {
    std::string list = forms;
    for (char& c : list)
        if (c == '|') c = 0;
    // "a|b" becomes a, NUL, b, NUL, NUL; "" becomes a single NUL, an empty list.
    if (!list.empty()) list.push_back(0);
    list.push_back(0);
    m_forms(lemma, pos, list.c_str());
}

const char* ModuleFileOfKind(int kind) {
    switch (kind) {
    case 1: return "Zezo_wf.so";
    case 2: return "InWF32ML.so";
    default: return "InWF32ML_16.so";
    }
}

// An empty string ends the list, so list must not be null.
std::vector<std::string> SplitForms(const char* list) {
    std::vector<std::string> forms;
    for (const char* p = list; *p != 0; p += std::strlen(p) + 1) forms.emplace_back(p);
    return forms;
}

}  // namespace zezotest
