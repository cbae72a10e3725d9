#pragma once

#include "runs/PlotWindow.h"
#include "runs/ProgramState.h"

// The two load commands of the File menu: ask for a collection file and
// load it compressed by factor, writing the progress on the window when
// one is given; whatever the result, the data title becomes the chosen
// file's name. File > LoadData loads exported-binary files and rebuilds the
// condition table; File > Load "new" data loads new-format files.
void OnLoadData(ProgramState& state, double factor, PlotWindow* progressWindow);
void OnLoadNewData(ProgramState& state, double factor, PlotWindow* progressWindow);
