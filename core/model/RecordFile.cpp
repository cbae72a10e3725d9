#include "core/model/RecordFile.h"

#include <charconv>
#include <cstdint>

#include "core/model/CompileText.h"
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
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
  std::string text(buffer, result.ptr);
  if (std::size_t plus = text.find("e+"); plus != std::string::npos) text.erase(plus + 1, 1);
  return text;
}

void WriteStateOnFile(const State& state, CFile* file) {
  WriteStringOnFile(state.Label, file);
  WriteStringOnFile(state.Current, file);
  WriteDoubleOnFile(state.Sigma, file);
  WriteIntOnFile(state.Number, file);
  WriteIntOnFile(0, file);
  WriteDoubleOnFile(state.X, file);
  WriteDoubleOnFile(state.Y, file);
  WriteStringOnFile(state.SigmaString, file);
  WriteIntOnFile(0, file);
  WriteStringOnFile(state.InitProbString, file);
}

bool ReadStateFromFile(State& state, CFile* file, int version) {
  if (!ReadStringFromFile(state.Label, file)) return false;
  if (version == 1) {
    double current = 0.0;
    if (!ReadDoubleField(current, file)) return false;
    state.Current = StoredNumberText(current);
    state.Sigma = 0.0;
  } else {
    if (!ReadStringFromFile(state.Current, file)) return false;
    if (version >= 5 && !ReadDoubleField(state.Sigma, file)) return false;
  }
  state.CurrentTree = CompileText(state.Current);
  if (!state.CurrentTree) return false;
  if (!ReadIntField(state.Number, file) || !SkipInt(file)) return false;
  if (!ReadDoubleField(state.X, file) || !ReadDoubleField(state.Y, file)) return false;
  if (version >= 9) {
    if (!ReadStringFromFile(state.SigmaString, file) || !SkipInt(file)) return false;
  } else {
    state.SigmaString = StoredNumberText(state.Sigma);
  }
  state.SigmaTree = CompileText(state.SigmaString);
  if (!state.SigmaTree) return false;
  if (version >= 14) {
    if (!ReadStringFromFile(state.InitProbString, file)) return false;
  } else {
    state.InitProbString = "1";
  }
  state.InitProbTree = CompileText(state.InitProbString);
  return state.InitProbTree != nullptr;
}

void WriteRateOnFile(const Rate& rate, CFile* file) {
  WriteStringOnFile(rate.Expression, file);
  WriteIntOnFile(rate.FastEquilibrium, file);
  WriteIntOnFile(rate.Active, file);
}

bool ReadRateFromFile(Rate& rate, CFile* file, int version) {
  if (!ReadStringFromFile(rate.Expression, file)) return false;
  if (!ReadIntField(rate.FastEquilibrium, file)) return false;
  if (version >= 6) {
    if (!ReadIntField(rate.Active, file)) return false;
  } else {
    rate.Active = 1;
  }
  rate.Tree = CompileText(rate.Expression);
  return rate.Tree != nullptr;
}

void WriteReservoirOnFile(const Reservoir& reservoir, CFile* file) {
  WriteIntOnFile(reservoir.Use, file);
  WriteIntOnFile(reservoir.ShowInside, file);
  WriteIntOnFile(reservoir.ShowOutside, file);
  WriteIntOnFile(reservoir.ShowFlux, file);
  WriteIntOnFile(reservoir.InsideIndex, file);
  WriteIntOnFile(reservoir.OutsideIndex, file);
  WriteDoubleOnFile(reservoir.InitialInside, file);
  WriteDoubleOnFile(reservoir.InitialOutside, file);
  WriteStringOnFile(reservoir.FluxString, file);
}

bool ReadReservoirFromFile(Reservoir& reservoir, CFile* file) {
  return ReadIntField(reservoir.Use, file) && ReadIntField(reservoir.ShowInside, file) &&
         ReadIntField(reservoir.ShowOutside, file) && ReadIntField(reservoir.ShowFlux, file) &&
         ReadIntField(reservoir.InsideIndex, file) && ReadIntField(reservoir.OutsideIndex, file) &&
         ReadDoubleField(reservoir.InitialInside, file) && ReadDoubleField(reservoir.InitialOutside, file) &&
         ReadStringFromFile(reservoir.FluxString, file);
}
