/*
 * Saves the document's recording under a name the user picks. The proposal is the last data file
 * name if DatWritten is set, otherwise one made from the document's path, and the chosen name is
 * kept for the next proposal. The recording writes itself through SaveFileReplacing, in the
 * frame's file version.
 */
#include "core/util/Alert.h"
#include "core/util/Sorry.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "protocols/SaveReplacing.h"
#include "runs/PlotView.h"
#include "runs/ProposedDataFileName.h"

void PlotView::WriteLastVantrelStimulation() {
  pDoc = &document_;
  RecordingRoot* recording = document_.pRecording.get();
  if (recording == nullptr) {
    Sorry("no stimulation present");
    return;
  }
  if (recording->Series == nullptr) {
    Sorry("no series present");
    return;
  }
  FileDialogRequest request;
  request.initialName = DatWritten ? DatFileName : ProposedDataFileName(document_.PathName());
  const std::optional<std::string> chosen = GetServices().SaveFileDialog(request);
  if (!chosen) return;
  DatWritten = 1;
  DatFileName = *chosen;
  const int version = Frame().GetFileVersion();
  if (!SaveFileReplacing(*chosen, [recording, version](CFile* file) { return recording->WriteOnFile(file, version); }))
    Alert("The file " + *chosen + " could not be written; a file of that name is unchanged.");
}
