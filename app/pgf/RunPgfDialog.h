#pragma once

class QWidget;
class RunFrame;

// The command "pgf file": runs the pulse generator dialog on the run frame's
// stimulation list, opening at the sequences where it was left.
void RunPgfDialog(RunFrame& frame, QWidget* owner);
