#pragma once

#include <string>

#include "platform/CFile.h"
#include "protocols/ListObject.h"

// The gap-free acquisition parameters of the recording layout. This program
// never creates one; the record lets the writers and the list deletion
// cover the whole layout. The fields are unnamed in the layout.
class GapFreeParams : public ListObject {
 public:
  static constexpr int NNUMBERS = 100;

  void WriteOnFile(CFile* file) const;
  // Each record from head on, in list order.
  static void WriteListOnFile(CFile* file, const GapFreeParams* head);
  static void DeleteList(GapFreeParams* head);

  GapFreeParams* Next() const { return static_cast<GapFreeParams*>(next); }

  int A = 0;
  int B = 0;
  double C = 0.0;
  std::string D;
  double E = 0.0;
  double F[NNUMBERS] = {};
};
