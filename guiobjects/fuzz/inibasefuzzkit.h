// Shared by the fuzz targets that give an object of this folder its
// configuration section: the input stands between a head and a tail text
// in one ini file; the object's section is opened as its ini data, and the
// base its key "Base" names (the head must write both) is opened from
// that same file. The caller then makes and exercises the object under
// test over both. A text without the section, or whose base does not
// open, ends the run quietly: that is a clean refusal, not a fault.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "classlib/services/inidata.h"
#include "classlib/services/inifileset.h"
#include "classlib/services/initree.h"
#include "common/model/nfdatabase.h"

namespace inibasefuzz {

// Loads head, the input and tail as the ini file fileName, opens its
// section sectionName and the base, and calls exercise(ini, base) with the
// section's ini data (its current section back on sectionName) and the
// opened base. Everything is released before it returns.
template <class Exercise>
void RunWithSectionAndBase(const std::string& head, const uint8_t* data, size_t size, const std::string& tail,
                           const char* fileName, const char* sectionName, Exercise&& exercise)
{
    std::vector<char> text(head.begin(), head.end());
    text.insert(text.end(), data, data + size);
    text.insert(text.end(), tail.begin(), tail.end());

    auto* set = new ClIniFileSet;
    ClIniFileNode* file = set->AddFile(new ClIniFileNode(fileName));
    set->LoadText(file, text.data(), text.data() + text.size(), FALSE, FALSE);
    ClIniSectionNode* node = IniFindSection(file, sectionName, FALSE);
    if (!node) {
        set->Release();
        return;
    }
    auto* own = new ClIniData;
    own->Attach(set, node, node);
    auto* ini = static_cast<ISrvIniData*>(own->CCmdTarget::GetInterface(&IID_ISrvIniData));
    {
        ClNfDataBase base;
        ClSrvIniSection section;
        if (SUCCEEDED(ini->SetSection("Base")) && SUCCEEDED(ini->GetCurrentSection(&section)) &&
            base.Init(&section, ini) == 1 && SUCCEEDED(ini->ResetSection()))
            exercise(ini, &base);
        if (section.m_pOwner)
            ini->CloseSection(&section);
    }
    own->InternalRelease();
}

}  // namespace inibasefuzz
