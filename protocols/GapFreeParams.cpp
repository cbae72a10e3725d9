/*
 * Writes acquisition records field by field, singly or as a whole list, and leaves deletion to the
 * shared record-list helper.
 */
#include "protocols/GapFreeParams.h"

#include "core/util/RawFields.h"
#include "protocols/RecordList.h"

void GapFreeParams::WriteOnFile(CFile* file) const {
  WriteIntOnFile(A, file);
  WriteIntOnFile(B, file);
  WriteDoubleOnFile(C, file);
  WriteStringOnFile(D, file);
  WriteDoubleOnFile(E, file);
  // No count is written, so the array length is part of the layout.
  for (double f : F) WriteDoubleOnFile(f, file);
}

void GapFreeParams::WriteListOnFile(CFile* file, const GapFreeParams* head) {
  for (const GapFreeParams* g = head; g != nullptr; g = g->Next()) g->WriteOnFile(file);
}

void GapFreeParams::DeleteList(GapFreeParams* head) { DeleteRecordList(head); }
