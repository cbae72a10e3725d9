#pragma once

#include "platform/GdiTypes.h"

// Sides of a state's box, top and bottom as seen on the screen.
enum BoxSide : int { SideRight = 0, SideTop = 1, SideLeft = 2, SideBottom = 3 };

// The two anchor points of a side of the box around centre, 10 pixels either
// side of the side's middle.
void GetAnchorPoints(int side, POINT centre, POINT* first, POINT* second);

// The sides a transition leaves and enters by, chosen from the model
// coordinates dx = Xj - Xi, dy = Yj - Yi (y upwards): top and bottom when
// |dy| >= |dx|, else right and left.
void ChooseTransitionSides(double dx, double dy, int* fromSide, int* toSide);

struct ArrowLine {
  POINT from;
  POINT to;
};

// The line of the transition between two states given by their pixel
// centres and model positions. The direction from the lower to the higher
// index runs between the second anchor points, the other between the first,
// so that the two directions of a pair lie side by side.
ArrowLine TransitionLine(POINT fromCentre, double fromX, double fromY, POINT toCentre, double toX, double toY,
                         bool lowerToHigher);

// The ends of the two strokes of the arrow head at to, 20 pixels long at
// about 45 degrees to the line; false, and no head, when the line is shorter
// than 0.1 pixel.
bool GetArrowHead(POINT from, POINT to, POINT* first, POINT* second);

// The top-left corner of the label of the arrow from..to: 10 pixels off the
// middle of the line, shifted along it by q pixels (a quarter of the label
// font's average character width), 10 pixels lower when not forward.
POINT GetLabelCorner(POINT from, POINT to, bool forward, int q);

// The corners c1..c4 of the band 50 pixels wide along the line between the
// pixel centres ci and cj.
void GetBandCorners(POINT ci, POINT cj, POINT corners[4]);
