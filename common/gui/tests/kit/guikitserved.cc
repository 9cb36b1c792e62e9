/*
 * Links a slot number to a class id, the class id to a static class object, and that to whatever
 * object the test has put in the slot. The text from GuiKitServedClsid goes into a configuration,
 * and GuiKitServedFactory finds the factory again by comparing ids.
 */
#include "common/gui/tests/kit/guikitserved.h"

#include <array>
#include <cstdio>

#include "common/gui/tests/kit/guikitfactory.h"

namespace {

// Borrowed pointers: no reference is taken here or given back.
std::array<IUnknown*, kGuiKitServedSlots> g_served{};

// {6A1F0C52-94D3-4B7E-8E25-3C9D71B0A4E0} .. E3: one class per slot.
CLSID ServedClsid(int slot)
{
    // Only the last byte differs between slots: slot 2 ends in E2.
    return {0x6A1F0C52, 0x94D3, 0x4B7E, {0x8E, 0x25, 0x3C, 0x9D, 0x71, 0xB0, 0xA4, static_cast<BYTE>(0xE0 + slot)}};
}

// Answers with the object served in its slot, or E_FAIL while none is.
class ClServedFactory final : public ClGuiKitFactoryBase {
public:
    explicit ClServedFactory(int slot) : m_slot(slot) {}

protected:
    HRESULT Make(REFIID iid, void** out) override
    {
        // The slot is read at each creation, so a factory fetched earlier follows later
        // GuiKitServe calls. Repeated creations share one object, with the reference its
        // QueryInterface adds.
        IUnknown* served = g_served[static_cast<size_t>(m_slot)];
        return served ? served->QueryInterface(iid, out) : E_FAIL;
    }

private:
    int m_slot;
};

ClServedFactory g_factories[kGuiKitServedSlots] = {ClServedFactory(0), ClServedFactory(1), ClServedFactory(2),
                                                   ClServedFactory(3)};

}  // namespace

std::string GuiKitServedClsid(int slot)
{
    const CLSID id = ServedClsid(slot);
    char text[64];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", id.Data1, id.Data2,
                  id.Data3, id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6],
                  id.Data4[7]);
    return std::string(text) + ",OrvTestGuiAttr.dll";
}

void GuiKitServe(int slot, IUnknown* object)
{
    if (slot >= 0 && slot < kGuiKitServedSlots)
        g_served[static_cast<size_t>(slot)] = object;
}

IClassFactory* GuiKitServedFactory(REFCLSID clsid)
{
    for (int slot = 0; slot < kGuiKitServedSlots; ++slot)
        if (IsEqualIID(clsid, ServedClsid(slot)))
            return &g_factories[slot];
    return nullptr;
}
