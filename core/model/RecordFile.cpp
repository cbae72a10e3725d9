/*
 * Reads and writes the state, transition and reservoir records of a model file as a bare sequence
 * of fields, so each reader has to follow the order of its writer. The state and transition
 * readers fill in what older versions lack and compile the texts they read. A reader stops at the
 * first failure and leaves the fields already read in place, so a record that returned false is
 * only partly filled.
 */
#include "core/model/RecordFile.h"

#include <charconv>
#include <cstdint>

#include "core/expr/CompileText.h"
#include "core/util/RawFields.h"

namespace {

bool SkipInt(CFile* file) {
  int ignored = 0;
  return ReadIntFromFile(&ignored, file);
}

}  // namespace

bool ReadIntField(std::int32_t& target, CFile* file) {
  int value = 0;
  if (!ReadIntFromFile(&value, file)) return false;
  target = value;
  return true;
}

bool ReadDoubleField(double& target, CFile* file) {
  double value = 0.0;
  if (!ReadDoubleFromFile(&value, file)) return false;
  target = value;
  return true;
}

std::string StoredNumberText(double value) {
  char buffer[64];
  // Large values come out like 1.5e+20, which becomes 1.5e20 below; a negative exponent keeps its
  // sign.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
  std::string text(buffer, result.ptr);
  if (std::size_t plus = text.find("e+"); plus != std::string::npos) text.erase(plus + 1, 1);
  return text;
}

bool State::WriteOnFile(CFile* file) const {
  WriteStringOnFile(Label, file);
  WriteStringOnFile(Current, file);
  WriteDoubleOnFile(Sigma, file);
  WriteIntOnFile(Number, file);
  // State::ReadFromFile skips this integer and the later zero; leaving either out would shift
  // every field after it.
  WriteIntOnFile(0, file);
  WriteDoubleOnFile(X, file);
  WriteDoubleOnFile(Y, file);
  WriteStringOnFile(SigmaString, file);
  WriteIntOnFile(0, file);
  WriteStringOnFile(InitProbString, file);
  return !file->HasFailed();
}

bool State::ReadFromFile(CFile* file, int version) {
  if (!ReadStringFromFile(Label, file)) return false;
  // Version 1 holds the current as a number, so 2.5 becomes the text "2.5" and is compiled like
  // any other.
  if (version == 1) {
    double current = 0.0;
    if (!ReadDoubleField(current, file)) return false;
    Current = StoredNumberText(current);
    Sigma = 0.0;
  } else {
    if (!ReadStringFromFile(Current, file)) return false;
    if (version >= 5 && !ReadDoubleField(Sigma, file)) return false;
  }
  CurrentTree = CompileText(Current);
  if (!CurrentTree) return false;
  if (!ReadIntField(Number, file) || !SkipInt(file)) return false;
  if (!ReadDoubleField(X, file) || !ReadDoubleField(Y, file)) return false;
  if (version >= 9) {
    if (!ReadStringFromFile(SigmaString, file) || !SkipInt(file)) return false;
  } else {
    // Before version 9 there is no sigma text, so it is made from the number: 0.5 gives "0.5".
    SigmaString = StoredNumberText(Sigma);
  }
  SigmaTree = CompileText(SigmaString);
  if (!SigmaTree) return false;
  if (version >= 14) {
    if (!ReadStringFromFile(InitProbString, file)) return false;
  } else {
    InitProbString = "1";
  }
  InitProbTree = CompileText(InitProbString);
  return InitProbTree != nullptr;
}

// Returns no status, unlike State::WriteOnFile, which ends by asking the file whether it has
// failed.
void WriteRateOnFile(const Rate& rate, CFile* file) {
  WriteStringOnFile(rate.Expression, file);
  WriteIntOnFile(rate.FastEquilibrium, file);
  WriteIntOnFile(rate.Active, file);
}

bool Rate::ReadFromFile(CFile* file, int version) {
  if (!ReadStringFromFile(Expression, file)) return false;
  if (!ReadIntField(FastEquilibrium, file)) return false;
  if (version >= 6) {
    if (!ReadIntField(Active, file)) return false;
  } else {
    Active = 1;
  }
  // Compiled last, so an expression that fails here has its whole record consumed, whereas
  // State::ReadFromFile can stop in the middle of one.
  Tree = CompileText(Expression);
  return Tree != nullptr;
}

bool Reservoir::WriteOnFile(CFile* file) const {
  WriteIntOnFile(Use, file);
  WriteIntOnFile(ShowInside, file);
  WriteIntOnFile(ShowOutside, file);
  WriteIntOnFile(ShowFlux, file);
  WriteIntOnFile(InsideIndex, file);
  WriteIntOnFile(OutsideIndex, file);
  WriteDoubleOnFile(InitialInside, file);
  WriteDoubleOnFile(InitialOutside, file);
  WriteStringOnFile(FluxString, file);
  return !file->HasFailed();
}

bool Reservoir::ReadFromFile(CFile* file, int) {
  // The chain ends at the first short read. FluxTree is not touched; Reservoir::Compile builds it
  // from the new text.
  return ReadIntField(Use, file) && ReadIntField(ShowInside, file) &&
         ReadIntField(ShowOutside, file) && ReadIntField(ShowFlux, file) &&
         ReadIntField(InsideIndex, file) && ReadIntField(OutsideIndex, file) &&
         ReadDoubleField(InitialInside, file) && ReadDoubleField(InitialOutside, file) &&
         ReadStringFromFile(FluxString, file);
}
