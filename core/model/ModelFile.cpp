#include <cstdint>
#include <memory>
#include <utility>

#include "core/model/Model.h"
#include "core/model/RecordFile.h"
#include "core/util/RawFields.h"

namespace {

constexpr int kCurrentVersion = 14;
constexpr int kVersionOffset = 300;
// First words from here on hold 20000 + the number of states of a version-3 file.
constexpr int kVersion3Base = 20000;
constexpr int kVersion1Parameters = 200;

// The file version and state count that the first int32 stands for; a
// version above the current one reads as the current one.
struct VersionWord {
  int Version = 1;
  std::int64_t States = 0;
  bool StatesFollow = false;
};

VersionWord DecodeVersionWord(std::int64_t word) {
  VersionWord decoded;
  if (word < 0) {
    decoded.Version = 2;
    decoded.States = -word;
  } else if (word < kVersionOffset + 4) {
    decoded.Version = 1;
    decoded.States = word;
  } else if (word < kVersion3Base) {
    decoded.Version = static_cast<int>(word) - kVersionOffset;
    decoded.StatesFollow = true;
  } else {
    decoded.Version = 3;
    decoded.States = word - kVersion3Base;
  }
  if (decoded.Version > kCurrentVersion) decoded.Version = kCurrentVersion;
  return decoded;
}

bool IsParameterIndex(int index) { return index >= 0 && index < MAXPARAMETERS; }

// Reads a count and that many entries into a variable or function table
// whose old trees go first. Returns the message of a failure, or nullptr.
// A count beyond the limit empties the table.
const char* ReadEntryTable(FunctionEntry* table, std::int32_t& count, int limit, CFile* file, const char* badCount,
                           const char* badEntry) {
  for (int k = 0; k < count; ++k) table[k].ReleaseTree();
  int stored = -1;
  if (!ReadIntFromFile(&stored, file) || stored < 0 || stored > limit) {
    count = 0;
    return badCount;
  }
  count = stored;
  for (int k = 0; k < stored; ++k)
    if (!table[k].ReadFromFile(file)) return badEntry;
  return nullptr;
}

}  // namespace

bool Model::WriteOnFile(CFile* file) const {
  WriteIntOnFile(kVersionOffset + kCurrentVersion, file);
  WriteIntOnFile(NS, file);
  WriteDoubleOnFile(ScaleVRates, file);
  WriteDoubleOnFile(ScaleVCurrent, file);
  WriteDoubleOnFile(ScaleCurrent, file);
  for (int i = 0; i < MAXPARAMETERS; ++i) {
    WriteDoubleOnFile(A[i], file);
    WriteIntOnFile(dofit[i], file);
    WriteIntOnFile(UseAltParam[i], file);
  }
  for (int i = 0; i < NS; ++i) States[i].WriteOnFile(file);
  for (int i = 0; i < NS; ++i) {
    for (int j = 0; j < NS; ++j) {
      const Rate* rate = i == j ? nullptr : Rates[i][j].get();
      WriteIntOnFile(rate ? 1 : 0, file);
      if (rate) WriteRateOnFile(*rate, file);
    }
  }
  WriteIntOnFile(NV, file);
  for (int k = 0; k < NV; ++k) Variables[k].WriteOnFile(file);
  WriteIntOnFile(NFUNC, file);
  for (int k = 0; k < NFUNC; ++k) Functions[k].WriteOnFile(file);
  WriteStringOnFile(CurrentFunctionString, file);
  WriteIntOnFile(UseCurrentFunction, file);
  WriteIntOnFile(AutomaticCurrentFunction, file);
  WriteIntOnFile(UseChannelCurrent, file);
  WriteDoubleOnFile(InternalVolume, file);
  WriteDoubleOnFile(ExternalVolume, file);
  for (const Reservoir& reservoir : Reservoirs) reservoir.WriteOnFile(file);
  WriteIntOnFile(ReservoirOption, file);
  for (int i = 0; i < MAXSTATESMODEL; ++i) {
    WriteDoubleOnFile(StateAuxValue[i], file);
    WriteIntOnFile(StateAuxFlag[i], file);
  }
  return !file->HasFailed();
}

bool Model::ReadFromFile(CFile* file) {
  int word = 0;
  if (!ReadIntFromFile(&word, file)) word = NS;
  const VersionWord decoded = DecodeVersionWord(word);
  const int version = decoded.Version;
  std::int64_t states = decoded.States;
  if (decoded.StatesFollow) {
    int count = 0;
    states = ReadIntFromFile(&count, file) && count > 0 ? count : 0;
  }
  if (states > MAXSTATESMODEL) {
    ShowError("bad #of states");
    return false;
  }
  NS = static_cast<int>(states);

  auto releaseRates = [this] {
    for (auto& row : Rates)
      for (auto& rate : row) rate.reset();
  };
  releaseRates();
  for (int i = 0; i < NS; ++i) States[i].CurrentTree.reset();

  // A failure after the states are in doubt leaves a model without states.
  auto failWithoutStates = [this, &releaseRates](const char* message) {
    NS = 0;
    releaseRates();
    ShowError(message);
    return false;
  };

  if (version >= 2) {
    if (!ReadDoubleField(ScaleVRates, file) || !ReadDoubleField(ScaleVCurrent, file) ||
        !ReadDoubleField(ScaleCurrent, file)) {
      ShowError("error reading scalevrates");
      return false;
    }
  }
  const int parameters = version == 1 ? kVersion1Parameters : MAXPARAMETERS;
  for (int i = 0; i < parameters; ++i) {
    if (!ReadDoubleField(A[i], file)) return failWithoutStates("error reading param");
    if (!ReadIntField(dofit[i], file)) return failWithoutStates("error reading dofit");
    if (!ReadIntField(UseAltParam[i], file)) return failWithoutStates("error reading use Alt param");
  }

  for (int i = 0; i < NS; ++i)
    if (!States[i].ReadFromFile(file, version)) return failWithoutStates("error reading state");

  for (int i = 0; i < NS; ++i) {
    for (int j = 0; j < NS; ++j) {
      int exists = 0;
      if (!ReadIntFromFile(&exists, file)) return failWithoutStates("error reading state exists");
      if (!exists) continue;
      auto rate = std::make_unique<Rate>();
      if (i == j || !rate->ReadFromFile(file, version)) return failWithoutStates("error reading rate");
      Rates[i][j] = std::move(rate);
    }
  }

  if (version >= 3) {
    if (const char* failure =
            ReadEntryTable(Variables, NV, MAXVARIABLES, file, "Error: bad # of variables, will ignore them",
                           "Error loading a variable")) {
      ShowError(failure);
      return false;
    }
  } else {
    for (int k = 0; k < NV; ++k) Variables[k].ReleaseTree();
    NV = 0;
  }
  if (version >= 7) {
    if (const char* failure =
            ReadEntryTable(Functions, NFUNC, MAXFUNCTIONS, file, "Error: bad # of functions, will ignore them",
                           "Error loading a function")) {
      ShowError(failure);
      return false;
    }
  }
  ReleaseCostlyFunctions();

  if (version >= 8) {
    if (!ReadStringFromFile(CurrentFunctionString, file)) {
      ShowError("Error loading CurrentFunctionString");
      return false;
    }
    if (!ReadIntField(UseCurrentFunction, file)) {
      ShowError("could not read boolean calculte current function");
      return false;
    }
  }
  if (version >= 10 && !ReadIntField(AutomaticCurrentFunction, file)) {
    ShowError("Error loading Automatic Current Func");
    return false;
  }
  if (version >= 11 && !ReadIntField(UseChannelCurrent, file)) {
    ShowError("Error loading UseChannelCurrent");
    return false;
  }

  if (version >= 12) {
    if (!ReadDoubleField(InternalVolume, file) || !ReadDoubleField(ExternalVolume, file)) {
      ShowError("Error loading the reservoir volumes");
      return false;
    }
    for (Reservoir& reservoir : Reservoirs) {
      Reservoir incoming;
      if (!incoming.ReadFromFile(file, version)) {
        ShowError("Error loading a reservoir");
        return false;
      }
      // The indices name the parameters a reservoir run writes to.
      if (!IsParameterIndex(incoming.InsideIndex) || !IsParameterIndex(incoming.OutsideIndex)) {
        ShowError("Error: bad parameter index of a reservoir");
        return false;
      }
      reservoir = std::move(incoming);
    }
    if (!ReadIntField(ReservoirOption, file)) {
      ShowError("Error loading ReservoirOption");
      return false;
    }
  }

  if (version >= 13) {
    for (int i = 0; i < MAXSTATESMODEL; ++i) {
      if (!ReadDoubleField(StateAuxValue[i], file) || !ReadIntField(StateAuxFlag[i], file)) {
        ShowError("Error loading the initial probabilities");
        return false;
      }
    }
  }

  CompileCurrentFunction();
  UpdateAfterChange();
  return true;
}
