// Feeds arbitrary bytes to the directive expander of base pages
// (OvcInsertDbList) over a small storage master built in memory: storages
// with and without a group, bases (one on a missing disc), groups and
// tagged entries. File tests of "OrvDbListIfFile" look in the test
// environment of the OS seam. Nothing may crash or read outside the page
// (it is handed over without a terminator); a page without a comment (and
// without a NUL, which ends the system's texts) comes back unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "classlib/services/msgboxhook.h"
#include "common/model/baselisthtml.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/storagemaster.h"
#include "platform/win/testenv.h"

namespace {

constexpr GUID kBaseA = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
constexpr GUID kBaseB = {0xAAAAAAAA, 0xBBBB, 0xCCCC, {0xDD, 0xDD, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}};

ClNfStorageInfo* AddStorage(ClNfStorageMaster& master, const char* group)
{
    auto* storage = new ClNfStorageInfo(&master);
    storage->m_strGroup = group;
    master.m_arrStorages.Add(storage);
    return storage;
}

ClNfDataBase* AddBase(ClNfStorageInfo* storage, const GUID& id, const char* name)
{
    auto* base = new ClNfDataBase;
    base->m_guidDb = id;
    base->SetNewName(name);
    base->m_pStorage = storage;
    storage->m_arrDataBases.Add(base);
    return base;
}

ClNfStorageMaster& Master()
{
    static ClNfStorageMaster* master = [] {
        auto* m = new ClNfStorageMaster;
        ClNfStorageInfo* plain = AddStorage(*m, "");
        AddBase(plain, kBaseA, "Кодексы");
        ClNfStorageInfo* law = AddStorage(*m, "LAW");
        ClNfDataBase* disc = AddBase(law, kBaseB, "Tom & Jerry <1>");
        disc->m_strCdLabel = "DISC1";
        disc->m_strCdTitle = "Диск \"1\"";
        disc->m_strSrcRootDir = "C:\\no\\such\\disc";
        auto* group = new ClNfDbGroup;
        group->m_strName = "Право";
        group->m_strGroup = "LAW";
        group->m_arrStorages.Add(law);
        m->m_rootGroup.m_arrSubGroups.Add(group);
        m->m_rootGroup.m_arrStorages.Add(plain);
        m->AddTaggedUrl("news", "Новости", "http://example.com/a?x=1&y=2");
        m->AddTaggedUrl("news", "Bad", "javascript:alert(1)");
        return m;
    }();
    return *master;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    SfcSetSilentMode(TRUE);
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    env.PutFile("/pages/present.htm", "x");
    // An exact-size copy without a terminator (and a real pointer when empty).
    const std::unique_ptr<char[]> page(new char[size]);
    if (size != 0)
        std::memcpy(page.get(), data, size);  // the replay's empty input comes with no bytes at all
    const std::string text(page.get(), size);
    const bool plain = text.find("<!--") == std::string::npos && text.find('\0') == std::string::npos;
    for (DWORD flags : {0u, OVC_DBLIST_SHADE | OVC_DBLIST_EMPTY_GROUPS}) {
        std::unique_ptr<CString> out(
            OvcInsertDbList(page.get(), static_cast<int>(size), &Master(), nullptr, flags, nullptr));
        if (plain && (!out || static_cast<size_t>(out->GetLength()) != size ||
                         std::memcmp(out->GetString(), page.get(), size) != 0))
            std::abort();
    }
    return 0;
}
