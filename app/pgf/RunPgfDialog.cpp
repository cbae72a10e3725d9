/*
 * Runs the dialog modally and carries the first and current sequence from the frame into the
 * presenter and back, whichever way it closes.
 */
#include "app/pgf/RunPgfDialog.h"

#include "app/pgf/PgfDiag.h"
#include "core/util/Alert.h"
#include "protocols/RunFrame.h"

void RunPgfDialog(RunFrame& frame, QWidget* owner) {
  if (frame.pStimList == nullptr) Alert("null");
  PgfDiag dialog(frame, owner);
  dialog.Presenter().FirstSequence = frame.PgfFirstSeq;
  dialog.Presenter().CurrentSequence = frame.PgfCurrentSeq;
  dialog.DoModal();
  frame.PgfFirstSeq = dialog.Presenter().FirstSequence;
  frame.PgfCurrentSeq = dialog.Presenter().CurrentSequence;
}
