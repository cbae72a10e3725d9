/*
 * Reads a chosen evl file into a list that is dropped on return; a failed read brings up a
 * message.
 */
#include "core/util/Sorry.h"
#include "data/EventList.h"
#include "data/OpenChosenFile.h"
#include "platform/CFile.h"
#include "runs/PlotView.h"

void PlotView::OnHMTest() {
  CFile file;
  if (!OpenChosenFile("*.evl", &file)) return;
  EventList list;
  if (!list.ReadFromFile(&file)) Sorry("Could not read evl file");
}
