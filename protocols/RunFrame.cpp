/*
 * Loads the settings and the stimulation list from the files that the profile names, and manages a
 * pair of row buffers for sweeps and leaks. The two buffers share one pair of counts, so they are
 * allocated, replaced and freed together. The destructor releases both stimulation lists and the
 * buffers.
 */
#include "protocols/RunFrame.h"

#include <cassert>
#include <filesystem>
#include <memory>

#include "platform/Services.h"

namespace {

bool IsExistingFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// rows arrays of points doubles behind an array of row pointers; on a failed
// allocation nothing stays allocated.
double** NewBuffer(int rows, int points) {
  auto rowPointers = std::make_unique<double*[]>(static_cast<std::size_t>(rows));
  int made = 0;
  try {
    for (; made < rows; ++made) rowPointers[made] = new double[static_cast<std::size_t>(points)];
  } catch (...) {
    // made counts only finished rows, so a failure at row 3 frees rows 0 to 2; the pointer array
    // frees itself.
    for (int k = 0; k < made; ++k) delete[] rowPointers[k];
    throw;
  }
  return rowPointers.release();
}

void DeleteBuffer(double** buffer, int rows) {
  if (buffer == nullptr) return;
  for (int k = 0; k < rows; ++k) delete[] buffer[k];
  delete[] buffer;
}

}  // namespace

RunFrame::~RunFrame() {
  VeStimulation::DeleteList(pStimList);
  VeStimulation::DeleteList(pCopiedStim);
  FreeSweepBuffers();
}

std::string RunFrame::LoadAtStartUp() {
  std::string message;
  Services& services = GetServices();
  const std::string paramsPath = services.ProfileString(Params::PROFILESECTION, Params::PROFILEENTRY, "");
  CFile paramsFile;
  if (paramsPath.size() > 3 && IsExistingFile(paramsPath) && paramsFile.Open(paramsPath, CFile::modeRead)) {
    // Reading goes into a copy, so a failed read or a value out of range leaves Settings as it
    // was; only the range check yields a message.
    Params loaded = Settings;
    if (loaded.ReadFromFile(&paramsFile) != -1) {
      message = loaded.CheckRanges();
      if (message.empty()) Settings = loaded;
    }
  }

  VeStimulation::DeleteList(pStimList);
  // Cleared because a named file that does not open assigns nothing below, and the list then stays
  // empty.
  pStimList = nullptr;
  StimFileName = services.ProfileString(STIMSECTION, STIMITEM, "");
  CFile stimFile;
  if (StimFileName.empty())
    pStimList = VeStimulation::CreateDefault();
  else if (IsExistingFile(StimFileName) && stimFile.Open(StimFileName, CFile::modeRead))
    pStimList = VeStimulation::ReadListFromFile(&stimFile, GetFileVersion());
  return message;
}

void RunFrame::AllocSweepBuffers(int nSweeps, int nPoints) {
  assert(nSweeps >= 0 && nPoints >= 0);
  if (SweepData != nullptr && nSweeps <= NSweepRows && nPoints <= NSweepPoints) return;
  // Freeing first means that a failed allocation leaves null pointers and zero counts. Buffers of
  // 10 by 1000 asked for 5 by 2000 become 5 by 2000, not 10 by 2000.
  FreeSweepBuffers();
  double** sweeps = NewBuffer(nSweeps, nPoints);
  double** leaks = nullptr;
  try {
    leaks = NewBuffer(nSweeps, nPoints);
  } catch (...) {
    DeleteBuffer(sweeps, nSweeps);
    throw;
  }
  SweepData = sweeps;
  LeakData = leaks;
  NSweepRows = nSweeps;
  NSweepPoints = nPoints;
}

void RunFrame::FreeSweepBuffers() {
  DeleteBuffer(SweepData, NSweepRows);
  DeleteBuffer(LeakData, NSweepRows);
  SweepData = nullptr;
  LeakData = nullptr;
  NSweepRows = 0;
  NSweepPoints = 0;
}

void RunFrame::WriteStimItem() const { GetServices().WriteProfileString(STIMSECTION, STIMITEM, StimFileName); }
