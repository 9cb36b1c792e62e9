// A single-control shift tree's view state read back from any address
// text: the path rebuilt from its folder ids stays between the top folder
// alone and 49 folders, and reading never fails on what the text holds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/gui/tests/kit/guikitviews.h"
#include "common/model/orvpilotparam.h"
#include "guiobjects/orvunoshiftpath.h"

namespace {

// Every id below 4096 names a folder of that handle.
class ClFuzzView : public ClGuiKitFolderView {
public:
    STDMETHOD_(ULONG, FindFolderById)(ULONG id) override { return id < 4096 ? id : 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ClOrvPilotParam param;
    if (!param.Parse(text.c_str(), 0))
        return 0;
    param.UpdateParam(nullptr, ClOrvParam::kAllParts);
    static ClFuzzView* view = new ClFuzzView;
    ClOrvUnoShiftPath path;
    path.Start(1);
    OrvUnoShiftReadState(param, view, 1, &path, 0, true);
    if (path.Levels() < 1 || path.Levels() > kUnoShiftRestoreLimit || path.Current() == 0)
        std::abort();
    return 0;
}
