// Fuzz target: the archive reader. Any bytes must restore or fail without a
// crash or a read outside the input; a restored tree must read every value
// without hanging, and its own archive must restore again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "classlib/services/inidata.h"
#include "classlib/services/initree.h"
#include "classlib/services/msgboxhook.h"
#include "platform/framework/archive.h"
#include "platform/framework/memfile.h"

namespace {

BOOL Restore(ClIniData* data, std::vector<uint8_t>& bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    data->Serialize(ar);
    return data->m_bValid;
}

void ReadAll(ClIniSectionNode* section)
{
    IniGetValue(section);
    for (int i = 0; i < section->GetKeyCount(); ++i)
        IniGetValue(section->GetKey(i));
    for (int i = 0; i < section->GetSectionCount(); ++i)
        ReadAll(section->GetSubSection(i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SfcSetSilentMode(TRUE);
    std::vector<uint8_t> input(data, data + size);
    auto* first = new ClIniData;
    if (Restore(first, input)) {
        CMemFile stored;
        {
            CArchive ar(&stored, CArchive::store);
            first->Serialize(ar);
            ar.Close();
        }
        std::vector<uint8_t> again(static_cast<size_t>(stored.GetLength()));
        stored.SeekToBegin();
        stored.Read(again.data(), static_cast<UINT>(again.size()));
        auto* second = new ClIniData;
        if (!Restore(second, again))
            std::abort();
        second->InternalRelease();

        ClIniFileSet* set = first->GetFileSet();
        for (int i = 0; i < set->GetFileCount(); ++i)
            ReadAll(set->GetFile(i));
    }
    first->InternalRelease();
    return 0;
}
