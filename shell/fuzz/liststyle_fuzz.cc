// Fuzz target: the list styles of any configuration text. The section
// "Root" is the main section; its style index is found and every
// combination it offers (and one past them) is selected, without a crash,
// a hang or a read outside the input. Boxes are off (silent mode).
#include <cstdint>
#include <vector>

#include "classlib/services/inidata.h"
#include "classlib/services/inifileset.h"
#include "classlib/services/initree.h"
#include "classlib/services/msgboxhook.h"
#include "shell/app/guiliststyle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SfcSetSilentMode(TRUE);
    // An exact-size copy, so that the sanitizer sees any read past the end.
    std::vector<char> input(data, data + size);
    auto* set = new ClIniFileSet;
    ClIniFileNode* file = set->AddFile(new ClIniFileNode("/fuzz/orv.ini"));
    set->LoadText(file, input.data(), input.data() + input.size(), FALSE, FALSE);
    ClIniSectionNode* root = IniFindSection(file, "Root", FALSE);
    if (!root) {
        set->Release();
        return 0;
    }
    auto* ini = new ClIniData;
    ini->Attach(set, root, root);
    ISrvIniData* styles = nullptr;
    ini->InternalQueryInterface(&IID_ISrvIniData, reinterpret_cast<void**>(&styles));
    if (styles != nullptr) {
        const int found = GuiFindListStyle(styles);
        for (int i = -1; i <= found + 2 && i < 64; ++i) {
            GuiWriteListStyle(styles, i);
            GuiFindListStyle(styles);
        }
        styles->Release();
    }
    ini->InternalRelease();
    return 0;
}
