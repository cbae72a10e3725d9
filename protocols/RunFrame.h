#pragma once

#include <string>

#include "protocols/Params.h"
#include "protocols/VeStimulation.h"

// The program-wide state of the main frame that the runs and the pulse
// generator share: settings, result text, stimulation list, holding
// potential and sweep buffers. The main frame owns one and hands it to its
// views and dialogs.
class RunFrame {
 public:
  static constexpr const char* STIMSECTION = "StimSection";
  static constexpr const char* STIMITEM = "StimItem";

  RunFrame() = default;
  ~RunFrame();
  RunFrame(const RunFrame&) = delete;
  RunFrame& operator=(const RunFrame&) = delete;

  // Reads the settings file and the stimulation file that the profile names.
  // Returns the message to show once the window is up, or an empty string.
  std::string LoadAtStartUp();

  double GetVHold() const { return VHold; }
  void SetVHold(double v) { VHold = v; }
  // Makes both buffers at least nSweeps rows by nPoints columns; buffers
  // that are large enough are kept with their counts and contents.
  void AllocSweepBuffers(int nSweeps, int nPoints);
  void FreeSweepBuffers();
  // The version of the stimulation file that the program reads and writes.
  int GetFileVersion() const { return 3; }
  // Writes StimFileName to the profile entry of the stimulation file.
  void WriteStimItem() const;

  Params Settings;
  // Result text of the last run; lines end in CR LF.
  std::string ResultText;
  // Head of the stimulation list, owned (deleted with VeStimulation::DeleteList);
  // replaced by the pulse generator's commands.
  VeStimulation* pStimList = nullptr;
  // The pulse generator's copy buffer, owned.
  VeStimulation* pCopiedStim = nullptr;
  std::string StimFileName;
  // Holding potential of the VHOLD segments.
  double VHold = 0.0;
  // Simulated current and leak current of the last protocol run, one row per
  // sweep of NSweepPoints samples; owned, reallocated by AllocSweepBuffers
  // when a run needs more, freed by FreeSweepBuffers.
  double** SweepData = nullptr;
  double** LeakData = nullptr;
  int NSweepRows = 0;
  int NSweepPoints = 0;
  // Current and first shown sequence of the pulse generator.
  int PgfCurrentSeq = 0;
  int PgfFirstSeq = 0;
};
