// Fuzz target: a document reference list's configuration section and the
// state texts it is given back from the history. Any text for the section
// "RefList" (after a base section and a reference attribute served by the
// GUI kit, whose value is a list of two documents) must give an
// initialised object or a clean E_FAIL; an initialised one then opens its
// references, loads its list, titles itself, restores the address in the
// section's key "State", saves its state into that text again and takes
// the list style of the key "Style", without a crash, a hang or a read
// outside the input. Boxes are off (silent mode).
#include <cstdint>
#include <string>

#include "classlib/services/msgboxhook.h"
#include "common/gui/tests/kit/guikitserved.h"
#include "common/model/orvdocparam.h"
#include "guiobjects/fuzz/inibasefuzzkit.h"
#include "guiobjects/orvguidocreflist.h"
#include "guiobjects/tests/gcom/docrefkit.h"

namespace {

void Exercise(ISrvIniData* ini, ClNfDataBase* base, ClGuiKitDoc* document)
{
    ClOrvDocParam param;
    param.m_pDb = base;
    param.m_dwParamFlags = ClOrvParam::kBaseBound | ClOrvDocParam::kCurObjBound;
    param.m_strObjPrefix = "{base}";
    param.m_strObjPath = "{base}";
    param.m_pCurObj = static_cast<TavCurObj*>(document);
    document->AddRef();
    auto* refList = new ClOrvGuiDocRefList;
    if (refList->OnCreateAggregates() &&
        SUCCEEDED(static_cast<ISrvInitInstance*>(refList->GetInterface(&IID_ISrvInitInstance))
                      ->Init(reinterpret_cast<LPBYTE>(&param), 0))) {
        if (SUCCEEDED(refList->OpenReferences()) && SUCCEEDED(refList->LoadList()))
            refList->BindList();
        refList->Title();
        LPCSTR value = nullptr;
        if (SUCCEEDED(ini->GetKeyValue("State", &value, nullptr)) && value) {
            CString state = value;
            refList->RestoreState(state);
            refList->SaveState(&state);
            refList->RestoreState(state);
        }
        value = nullptr;
        if (SUCCEEDED(ini->GetKeyValue("Style", &value, nullptr)) && value)
            refList->ChangeListStyle(CString(value));
    }
    refList->InternalRelease();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SfcSetSilentMode(TRUE);
    const std::string head = "[Base]\nDBName = x\n[RefAttr]\nCLSID = " + GuiKitServedClsid(0) +
                             "\n[RefList]\nBase = [Base]\nObjID = Refs\n_RefAttrib = [RefAttr]\n";
    std::vector<char> text(head.begin(), head.end());
    text.insert(text.end(), data, data + size);

    auto* refs = new ClGuiKitDocList({GuiKitItem::Document(21, "a"), GuiKitItem::Document(22, "b")});
    auto* attr = new ClRefAttrFake(refs);
    auto* document = new ClGuiKitDoc(GuiKitItem::Document(5, "d"));
    GuiKitServe(0, static_cast<TavAttr*>(attr));

    inibasefuzz::RunWithSectionAndBase(head, data, size, "", "/fuzz/reflist.ini", "RefList",
                                       [document](ISrvIniData* ini, ClNfDataBase* base) { Exercise(ini, base, document); });
    GuiKitServe(0, nullptr);
    document->KitRelease();
    attr->KitRelease();
    refs->KitRelease();
    return 0;
}
