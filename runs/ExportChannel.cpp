/*
 * Carries the exported values to their destination as tab-separated lines. BeginExport picks a
 * file or empties the text, ExportValue and ExportEndOfLine build the rows, and EndExport closes
 * the file or copies the text to the clipboard. ExportLineStart, shared by the writers, tells
 * whether the next value needs a tab before it.
 */
#include "runs/PlotView.h"

#include <cassert>

#include "core/util/Alert.h"
#include "core/util/Clipboard.h"
#include "core/util/FileFields.h"
#include "core/util/RawFields.h"
#include "core/util/TextHelpers.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"

bool PlotView::ChooseExportFile(CFile* file) {
  pDoc = &document_;
  const std::string path = document_.PathName();
  // Drops a dot and a three-letter extension: "cell.abc" suggests "cell.asc", and a path of four
  // characters or fewer suggests just ".asc".
  const std::string stem = path.size() > 4 ? path.substr(0, path.size() - 4) : std::string();
  FileDialogRequest request;
  request.initialName = stem + ".asc";
  const std::optional<std::string> chosen = GetServices().SaveFileDialog(request);
  if (!chosen) return false;
  if (!file->Open(*chosen, CFile::modeCreate)) {
    Alert("Cannot create the export file " + *chosen);
    return false;
  }
  return true;
}

bool PlotView::BeginExport() {
  ExportLineStart = 1;
  if (frame_.Settings.ExportToFile != 0) {
    if (!ChooseExportFile(&ExportFile)) return false;
  } else {
    ExportText.clear();
  }
  Exporting = 1;
  return true;
}

void PlotView::ExportValue(double v) {
  assert(Exporting);
  if (frame_.Settings.ExportToFile != 0) {
    // The values 1 and 2 give one tab, between them, so a row has no trailing tab.
    if (!ExportLineStart) WriteTextOnFile("\t", &ExportFile);
    WriteValueTextOnFile(v, &ExportFile);
    ExportLineStart = 0;
  } else {
    AppendValue(&ExportLineStart, v, &ExportText);
  }
}

void PlotView::ExportEndOfLine() {
  assert(Exporting);
  ExportLineStart = 1;
  if (frame_.Settings.ExportToFile != 0)
    WriteCRLFOnFile(&ExportFile);
  else
    ExportText += "\r\n";
}

void PlotView::EndExport() {
  if (frame_.Settings.ExportToFile != 0) {
    const std::string path = ExportFile.GetFilePath();
    ExportFile.Close();
    if (ExportFile.HasFailed()) Alert("Could not write the export file " + path);
  } else {
    CopyToClipboard(ExportText);
  }
  Exporting = 0;
}

void PlotView::ResultTextEndOfLine() {
  frame_.ResultText += "\r\n";
  ResultLineStart = 1;
}
