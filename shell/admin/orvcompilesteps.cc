#include "shell/admin/orvcompilesteps.h"

#include "classlib/services/srvinidata.h"

namespace {

constexpr char kCompileSection[] = "CompileDB";
constexpr char kStepPrefix[] = "Util";

}  // namespace

ClOrvCompileSteps::~ClOrvCompileSteps()
{
    for (SOrvCompileStep& step : m_steps)
        step.m_pStep->Release();
}

void ClOrvCompileSteps::Load(ISrvIniData* ini)
{
    if (ini == nullptr)
        return;
    IniSectionGuard keep(ini);
    if (FAILED(ini->SetSubSection(kCompileSection)) && FAILED(ini->SetSection(kCompileSection)))
        return;
    LPCSTR* names = nullptr;
    int count = 0;
    if (FAILED(ini->GetSectionKeys(&names, &count, kStepPrefix)) || names == nullptr)
        return;
    // The names live in a buffer the next listing reuses, and making a
    // step may read the configuration: take them first.
    std::vector<CString> keys(names, names + count);
    for (const CString& key : keys) {
        OrvICompileStep* step = nullptr;
        // Creation puts the cursor back on "CompileDB" afterwards.
        if (SUCCEEDED(ini->CreateInstance(nullptr, nullptr, 0, IID_OrvICompileStep, reinterpret_cast<void**>(&step),
                                          key, nullptr, 0)) &&
            step != nullptr)
            Add(step);
    }
}

void ClOrvCompileSteps::Add(OrvICompileStep* step)
{
    SOrvCompileStep item;
    LPCSTR name = nullptr;
    if (SUCCEEDED(step->GetName(&name)) && name != nullptr)
        item.m_strName = name;
    item.m_bTicked = step->StartsUnticked() ? FALSE : TRUE;
    item.m_pStep = step;
    m_steps.push_back(item);
}
