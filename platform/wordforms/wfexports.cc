// The kit's exported functions. This file is compiled once per module:
// with ORV_WF_LEXFORM_WITH_MODE for kind 3's WFLexForm shape. No exception
// leaves the module: a failure inside becomes WF_ERR_INTERNAL.
#include "platform/wordforms/wfhandles.h"
#include "platform/wordforms/wfkit.h"
#include "platform/wordforms/wfkitinstance.h"

// C linkage keeps the names unmangled and default visibility keeps them exported even in a build
// that hides symbols, so they can be looked up by name.
#define WF_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

template <typename Call>
int WithKit(int handle, Call call)
{
    try {
        // The local shared_ptr keeps the kit alive until call returns, even if the handle is ended
        // meanwhile. An unknown handle yields a null pointer and so WF_ERR_ARGUMENT.
        const std::shared_ptr<ClWfKit> kit = WfFindHandle(handle);
        return kit ? call(*kit) : WF_ERR_ARGUMENT;
    } catch (...) {
        return WF_ERR_INTERNAL;
    }
}

}  // namespace

WF_EXPORT int WFInit(int* handle)
{
    // There is no kit to look up yet, so this function does its own argument check and catching
    // instead of using WithKit.
    if (handle == nullptr)
        return WF_ERR_ARGUMENT;
    try {
        return WfCreateHandle(handle) ? WF_OK : WF_ERR_INTERNAL;
    } catch (...) {
        return WF_ERR_INTERNAL;
    }
}

WF_EXPORT int WFOpenMdt(int handle, const char* mainDictionary)
{
    return WithKit(handle, [&](ClWfKit& kit) { return kit.OpenMain(mainDictionary); });
}

WF_EXPORT int WFOpenUdr(int handle, const char* userDictionary)
{
    return WithKit(handle, [&](ClWfKit& kit) { return kit.OpenUser(userDictionary); });
}

#if defined(ORV_WF_LEXFORM_WITH_MODE)
WF_EXPORT int WFLexForm(int handle, const char* word, int* mode, unsigned short* count, WFENTRY* entries)
{
    // Any mode but 1 is refused before the handle is looked at, and the count is zeroed so that a
    // caller reading it finds no entries. *mode is only read.
    if (mode == nullptr || *mode != 1) {
        if (count != nullptr)
            *count = 0;
        return WF_ERR_ARGUMENT;
    }
    return WithKit(handle, [&](ClWfKit& kit) { return kit.LexForm(word, count, entries); });
}
#else
WF_EXPORT int WFLexForm(int handle, const char* word, unsigned short* count, WFENTRY* entries)
{
    return WithKit(handle, [&](ClWfKit& kit) { return kit.LexForm(word, count, entries); });
}
#endif

WF_EXPORT int WFAllForms(int handle, const char* lemma, int pos, char* output, int capacity)
{
    return WithKit(handle, [&](ClWfKit& kit) { return kit.AllForms(lemma, pos, output, capacity); });
}

WF_EXPORT int WFCloseMdt(int handle)
{
    return WithKit(handle, [](ClWfKit& kit) { return kit.CloseMain(); });
}

WF_EXPORT int WFCloseUdr(int handle)
{
    return WithKit(handle, [](ClWfKit& kit) { return kit.CloseUser(); });
}

WF_EXPORT int WFTerminate(int handle)
{
    try {
        // Ending a handle acts on the handle itself and not on its kit, so WithKit is not used; a
        // false result is reported as a bad argument.
        return WfEndHandle(handle) ? WF_OK : WF_ERR_ARGUMENT;
    } catch (...) {
        return WF_ERR_INTERNAL;
    }
}
