// CPoint: a POINT that is built from its coordinates, as window code
// passes points by value.
#pragma once

#include "platform/win/types.h"

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x, int y) : POINT{x, y} {}
    CPoint(POINT point) : POINT(point) {}

    bool operator==(const POINT& other) const { return x == other.x && y == other.y; }
};
