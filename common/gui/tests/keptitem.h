// An item of an attribute's value list that refuses deletion.
#pragma once

#include "common/gui/orvattribitems.h"

class ClKeptItem : public ClOrvAttribListDataItem {
public:
    BOOL IsCanDelete() override { return FALSE; }
    ClOrvAttribListDataItem* Duplicate() override { return new ClKeptItem(*this); }
};
