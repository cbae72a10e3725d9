/*
 * Keeps a trace's three arrays at one length and turns its idealised levels into an event list,
 * built in memory before anything is written to the file.
 */
#include "data/Trace.h"

#include "core/util/Alert.h"
#include "data/EventList.h"
#include "platform/Services.h"

void Trace::SetSize(int n) {
  Samples.SetSize(n, true);
  Levels.SetSize(n, true);
  Display.SetSize(n, true);
}

bool Trace::WriteEvlFile(CFile* file) const {
  if (!Idealised) return false;
  WaitCursor wait;
  EventList list;
  // Levels is read up to Samples.Count, which relies on SetSize giving both the same length.
  if (!list.MakeFromLevels(Levels.Data.get(), Samples.Count, Gain, SampleTime)) {
    Alert("Could not make event file");
    return false;
  }
  if (!list.WriteOnFile(file)) {
    Alert("Could not write event file");
    return false;
  }
  return true;
}
