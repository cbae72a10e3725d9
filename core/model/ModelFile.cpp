#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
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

// Each step below reads one block of the file into a new model and answers
// the message of its failure, or nullptr.
using Failure = const char*;

int ParameterCount(int version) { return version == 1 ? kVersion1Parameters : MAXPARAMETERS; }

Failure ReadScalesAndParameters(Model& m, CFile* file, int version) {
  if (version >= 2 && (!ReadDoubleField(m.ScaleVRates, file) || !ReadDoubleField(m.ScaleVCurrent, file) ||
                       !ReadDoubleField(m.ScaleCurrent, file)))
    return "error reading scalevrates";
  for (int i = 0; i < ParameterCount(version); ++i) {
    if (!ReadDoubleField(m.A[i], file)) return "error reading param";
    if (!ReadIntField(m.dofit[i], file)) return "error reading dofit";
    if (!ReadIntField(m.UseAltParam[i], file)) return "error reading use Alt param";
  }
  return nullptr;
}

Failure ReadStates(Model& m, CFile* file, int version) {
  for (int i = 0; i < m.NS; ++i)
    if (!m.States[i].ReadFromFile(file, version)) return "error reading state";
  return nullptr;
}

Failure ReadTransitions(Model& m, CFile* file, int version) {
  for (int i = 0; i < m.NS; ++i) {
    for (int j = 0; j < m.NS; ++j) {
      int exists = 0;
      if (!ReadIntFromFile(&exists, file)) return "error reading state exists";
      if (!exists) continue;
      auto rate = std::make_unique<Rate>();
      if (i == j || !rate->ReadFromFile(file, version)) return "error reading rate";
      m.Rates[i][j] = std::move(rate);
    }
  }
  return nullptr;
}

// The names of one table of the model file: how an entry is written in an
// expression, and the messages of a bad count and a short read.
struct EntryTable {
  const char* Reference;
  const char* BadCount;
  const char* BadEntry;
};

constexpr EntryTable kVariableTable{"w", "Error: bad # of variables, will ignore them", "Error loading a variable"};
constexpr EntryTable kFunctionTable{"FUNC", "Error: bad # of functions, will ignore them", "Error loading a function"};

// Reads a count and that many entries. An entry whose text does not compile
// keeps its text without a tree, so that it can be repaired, and is named in
// a message; the read goes on.
Failure ReadEntryTable(Model& m, FunctionEntry* table, std::int32_t& count, int limit, const EntryTable& names,
                       CFile* file) {
  int stored = -1;
  if (!ReadIntFromFile(&stored, file) || stored < 0 || stored > limit) return names.BadCount;
  count = stored;
  for (int k = 0; k < stored; ++k) {
    std::string text;
    if (!ReadStringFromFile(text, file)) return names.BadEntry;
    if (!table[k].SetText(text))
      m.ShowError(std::string(names.BadEntry) + ": " + names.Reference + "[" + std::to_string(k) + "] \"" + text +
                  "\" does not compile; its text is kept");
  }
  return nullptr;
}

Failure ReadEntryTables(Model& m, CFile* file, int version) {
  if (version >= 3)
    if (Failure failure = ReadEntryTable(m, m.Variables, m.NV, MAXVARIABLES, kVariableTable, file)) return failure;
  if (version >= 7)
    if (Failure failure = ReadEntryTable(m, m.Functions, m.NFUNC, MAXFUNCTIONS, kFunctionTable, file))
      return failure;
  return nullptr;
}

Failure ReadCurrentFunction(Model& m, CFile* file, int version) {
  if (version >= 8) {
    if (!ReadStringFromFile(m.CurrentFunctionString, file)) return "Error loading CurrentFunctionString";
    if (!ReadIntField(m.UseCurrentFunction, file)) return "could not read boolean calculte current function";
  }
  if (version >= 10 && !ReadIntField(m.AutomaticCurrentFunction, file)) return "Error loading Automatic Current Func";
  if (version >= 11 && !ReadIntField(m.UseChannelCurrent, file)) return "Error loading UseChannelCurrent";
  return nullptr;
}

Failure ReadReservoirs(Model& m, CFile* file, int version) {
  if (version < 12) return nullptr;
  if (!ReadDoubleField(m.InternalVolume, file) || !ReadDoubleField(m.ExternalVolume, file))
    return "Error loading the reservoir volumes";
  for (Reservoir& reservoir : m.Reservoirs) {
    if (!reservoir.ReadFromFile(file, version)) return "Error loading a reservoir";
    // The indices name the parameters a reservoir run writes to.
    if (!IsParameterIndex(reservoir.InsideIndex) || !IsParameterIndex(reservoir.OutsideIndex))
      return "Error: bad parameter index of a reservoir";
  }
  if (!ReadIntField(m.ReservoirOption, file)) return "Error loading ReservoirOption";
  return nullptr;
}

Failure ReadReservedBlock(Model& m, CFile* file, int version) {
  if (version < 13) return nullptr;
  for (int i = 0; i < MAXSTATESMODEL; ++i)
    if (!ReadDoubleField(m.StateAuxValue[i], file) || !ReadIntField(m.StateAuxFlag[i], file))
      return "Error loading the initial probabilities";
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
  // A failed read leaves this model as it was: the file goes into a new model
  // first, and this model takes what the file held only when all of it came.
  auto read = std::make_unique<Model>();
  read->Silent = Silent;
  // A state keeps its sigma where the version does not store one.
  for (int i = 0; i < MAXSTATESMODEL; ++i) read->States[i].Sigma = States[i].Sigma;
  int version = 0;
  if (!read->ReadStoredFields(file, NS, &version)) return false;
  TakeStoredFields(*read, version);
  ReleaseCostlyFunctions();
  CompileCurrentFunction();
  UpdateAfterChange();
  return true;
}

bool Model::ReadStoredFields(CFile* file, int emptyFileStates, int* version) {
  int word = 0;
  if (!ReadIntFromFile(&word, file)) word = emptyFileStates;
  const VersionWord decoded = DecodeVersionWord(word);
  std::int64_t states = decoded.States;
  if (decoded.StatesFollow) {
    int count = 0;
    states = ReadIntFromFile(&count, file) ? count : 0;
  }
  if (states < 0 || states > MAXSTATESMODEL) {
    ShowError("bad #of states");
    return false;
  }
  NS = static_cast<int>(states);
  *version = decoded.Version;
  for (auto step : {ReadScalesAndParameters, ReadStates, ReadTransitions, ReadEntryTables, ReadCurrentFunction,
                    ReadReservoirs, ReadReservedBlock}) {
    if (Failure failure = step(*this, file, decoded.Version)) {
      ShowError(failure);
      return false;
    }
  }
  return true;
}

void Model::TakeStoredFields(Model& source, int version) {
  NS = source.NS;
  if (version >= 2) {
    ScaleVRates = source.ScaleVRates;
    ScaleVCurrent = source.ScaleVCurrent;
    ScaleCurrent = source.ScaleCurrent;
  }
  for (int i = 0; i < ParameterCount(version); ++i) {
    A[i] = source.A[i];
    dofit[i] = source.dofit[i];
    UseAltParam[i] = source.UseAltParam[i];
  }
  for (int i = 0; i < NS; ++i) States[i] = std::move(source.States[i]);
  for (int i = 0; i < MAXSTATESMODEL; ++i)
    for (int j = 0; j < MAXSTATESMODEL; ++j) Rates[i][j] = std::move(source.Rates[i][j]);
  // Before version 3 a file has no variables; before version 7 the functions
  // stay as they were.
  for (int k = 0; k < NV; ++k) Variables[k].ReleaseTree();
  NV = source.NV;
  for (int k = 0; k < NV; ++k) Variables[k] = std::move(source.Variables[k]);
  if (version >= 7) {
    NFUNC = source.NFUNC;
    for (int k = 0; k < NFUNC; ++k) Functions[k] = std::move(source.Functions[k]);
  }
  if (version >= 8) {
    CurrentFunctionString = std::move(source.CurrentFunctionString);
    UseCurrentFunction = source.UseCurrentFunction;
  }
  if (version >= 10) AutomaticCurrentFunction = source.AutomaticCurrentFunction;
  if (version >= 11) UseChannelCurrent = source.UseChannelCurrent;
  if (version >= 12) {
    InternalVolume = source.InternalVolume;
    ExternalVolume = source.ExternalVolume;
    for (int r = 0; r < NRESERVOIRS; ++r) Reservoirs[r] = std::move(source.Reservoirs[r]);
    ReservoirOption = source.ReservoirOption;
  }
  if (version >= 13) {
    std::copy(std::begin(source.StateAuxValue), std::end(source.StateAuxValue), std::begin(StateAuxValue));
    std::copy(std::begin(source.StateAuxFlag), std::end(source.StateAuxFlag), std::begin(StateAuxFlag));
  }
}
