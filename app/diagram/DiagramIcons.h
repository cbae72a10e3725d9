#pragma once

#include <QIcon>

// The 16 by 16 pictures of the pane's four menu buttons, drawn here: icon 192
// parameters, 136 variables, 143 functions, 146 reservoirs.
QIcon DiagramButtonIcon(int icon);
