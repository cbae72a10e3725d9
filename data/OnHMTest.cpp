/*
 * Tries whether an event list file the user picks can be read: the list is local and dropped at
 * the end, so the command itself reports nothing but failure.
 */
#include <optional>

#include "data/EventList.h"
#include "platform/CFile.h"
#include "platform/Services.h"
#include "runs/PlotView.h"
#include "runs/Sorry.h"

void PlotView::OnHMTest() {
  FileDialogRequest request;
  request.initialName = "*.evl";
  const std::optional<std::string> path = GetServices().OpenFileDialog(request);
  if (!path) return;
  CFile file;
  if (!file.Open(*path, CFile::modeRead)) {
    Sorry("Error opening file");
    return;
  }
  EventList list;
  if (!list.ReadFromFile(&file)) Sorry("Could not read evl file");
}
