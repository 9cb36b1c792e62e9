#include "common/gui/tests/kit/guikiteditor.h"

SGuiKitEditorScript& GuiKitEditorScript()
{
    static SGuiKitEditorScript script;
    return script;
}

SGuiKitEditorSeen& GuiKitEditorSeen()
{
    static SGuiKitEditorSeen seen;
    return seen;
}

std::string GuiKitEditorClsid()
{
    return "{5B0E2C61-7A3D-4E21-9C55-0F61A7D20140},OrvTestAttrEditor.dll";
}

std::string GuiKitFormEditorClsid()
{
    return "{5B0E2C62-7A3D-4E21-9C55-0F61A7D20140},OrvTestAttrEditor.dll";
}
