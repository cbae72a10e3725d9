#pragma once

#include "platform/CFile.h"

// Opens for reading the file the user picks in the open-file dialog, which
// proposes initialName. False when the dialog is cancelled, or when the file
// does not open ("Error opening file" in a "Sorry" box).
bool OpenChosenFile(const char* initialName, CFile* file);
