#pragma once

#include <QIcon>

// The pictures of the tool-bar buttons, 16 by 15 pixels, drawn here, and the
// program's icon.
QIcon ToolBarIcon(int slot);
QIcon ProgramIcon();
