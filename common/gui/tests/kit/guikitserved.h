// Objects a test hands out through the kit's server file by class: a
// configuration whose "CLSID" is GuiKitServedClsid(slot) gets the object
// the test serves in that slot (asked for the interface wanted), so that a
// GUI object creating its storage objects from ini sections meets the
// test's own fakes. Nothing is served in a slot until a test says so.
#pragma once

#include <string>

#include "platform/com/unknwn.h"

constexpr int kGuiKitServedSlots = 4;

// The "CLSID" value of slot: "{...},OrvTestGuiAttr.dll".
std::string GuiKitServedClsid(int slot);
// object (null: none) is served in slot; the test keeps it alive.
void GuiKitServe(int slot, IUnknown* object);
// The class object of the served slot for clsid, or null for another class.
IClassFactory* GuiKitServedFactory(REFCLSID clsid);
