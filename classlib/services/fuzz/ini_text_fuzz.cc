// Fuzz target: the ini text reader. Any bytes must parse, and every key's
// value and every section a key refers to must be read, without a crash, a
// hang or a read outside the input. Boxes are off (silent mode). The files
// that directives name ("#include", "#reginc" through the registry's hive
// files) are looked for in the test environment of the OS seam, which is
// empty: nothing is read from the real file system.
#include <cstdint>
#include <vector>

#include "classlib/services/fuzz/fuzzenv.h"
#include "classlib/services/inifileset.h"
#include "classlib/services/initree.h"

namespace {

void Collect(ClIniSectionNode* section, std::vector<ClIniKeyNode*>& nodes)
{
    nodes.push_back(section);
    for (int i = 0; i < section->GetKeyCount(); ++i)
        nodes.push_back(section->GetKey(i));
    for (int i = 0; i < section->GetSectionCount(); ++i)
        Collect(section->GetSubSection(i), nodes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClFuzzEnv fuzz;
    // An exact-size copy, so that the sanitizer sees any read past the end.
    std::vector<char> input(data, data + size);
    auto* set = new ClIniFileSet;
    ClIniFileNode* file = set->AddFile(new ClIniFileNode("/fuzz/input.ini"));
    set->LoadText(file, input.data(), input.data() + input.size(), FALSE, FALSE);

    // Only the nodes read from the text: sections made for keys are not walked again.
    std::vector<ClIniKeyNode*> nodes;
    Collect(file, nodes);
    for (ClIniKeyNode* node : nodes) {
        IniNameReady(node);
        LPCSTR value = IniGetValue(node);
        if (value && value[0] == '[' && !node->IsSection())
            IniGetSectionOfKey(node);
    }
    set->Release();
    return 0;
}
