// Fuzz target: a folder list's configuration. Any ini text with a section
// "List" must give a provider or a clean failure, and every sort's and
// column's answer must be readable, without a crash, a hang or a read
// outside the input. Boxes are off (silent mode).
#include <cstdint>
#include <vector>

#include "classlib/services/inidata.h"
#include "classlib/services/inifileset.h"
#include "classlib/services/initree.h"
#include "classlib/services/msgboxhook.h"
#include "common/gui/folderlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SfcSetSilentMode(TRUE);
    // An exact-size copy, so that the sanitizer sees any read past the end.
    std::vector<char> input(data, data + size);
    auto* set = new ClIniFileSet;
    ClIniFileNode* file = set->AddFile(new ClIniFileNode("/fuzz/list.ini"));
    set->LoadText(file, input.data(), input.data() + input.size(), FALSE, FALSE);
    ClIniSectionNode* list = IniFindSection(file, "List", FALSE);
    if (!list) {
        set->Release();
        return 0;
    }
    auto* ini = new ClIniData;
    ini->Attach(set, list, list);

    OrvIListSorts* sorts = nullptr;
    if (SUCCEEDED(ini->NewInstance(RUNTIME_CLASS(ClOrvFolderList), nullptr, IID_OrvIListSorts,
                                   reinterpret_cast<void**>(&sorts), nullptr, nullptr, 0))) {
        OrvIListColumns* columns = nullptr;
        sorts->QueryInterface(IID_OrvIListColumns, reinterpret_cast<void**>(&columns));
        for (int i = -1; i <= sorts->GetCount(); ++i) {
            sorts->GetName(i);
            sorts->IsMixed(i);
            sorts->CanSwitchDir(i);
        }
        for (int i = -1; i <= columns->GetCount(); ++i) {
            columns->GetName(i);
            columns->GetRelativeSize(i);
            columns->FindBySortHandle(columns->GetSortHandle(i));
        }
        columns->Release();
        sorts->Release();
    }
    ini->InternalRelease();
    return 0;
}
