#pragma once

#include "platform/GdiTypes.h"

// Half the side of a state's box, in pixels.
constexpr int StateBoxHalfSide = 25;

// A pixel coordinate from a double, truncated toward zero. NaN gives 0 and
// values beyond a million pixels stop there, so that no position read from a
// file overflows an int.
int ToPixel(double value);

// The pixel centre of a state at model position (X, Y), y upwards, in a
// client area of W by H pixels: (trunc(W X), trunc((1 - Y) H)).
POINT StatePixelCentre(double X, double Y, double W, double H);

// The state's 50 by 50 box around its pixel centre.
RECT StateBox(POINT centre);

// True when the point lies in the box, all four edges included.
bool BoxContains(const RECT& box, int x, int y);

// The model position of the client point (x, y): X = (x - left)/(right - left)
// and Y = (bottom - y)/(bottom - top), each held to 0..1 so that a point
// outside the pane places nothing outside the diagram; an empty client area
// gives 0.
void ClientPointToModel(const RECT& client, int x, int y, double* X, double* Y);
