#pragma once

#include <cstdint>
#include <memory>

class CFile;

// The 256-byte header of an event-list file (little-endian, IEEE singles,
// text fields zero-filled without terminator).
struct EventListHeader {
  bool Episodic = false;  // memory only: EpisodeSize is not 0
  char Tag[8] = {'E', 'V', 'N', 'T', 'L', 'I', 'S', 'T'};
  std::int16_t TagWord = 1;
  char FileName[12] = {'d', 'a', 't', 'a', '1', '2', '3', '4', '.', 'd', 'a', 't'};
  char Unit[8] = {'p', 'A'};
  char Comment[128] = {};
  float TimePerPointInMicroSecs = 100.0f;
  std::int16_t InterpolationFactor = 1;
  float AnalysisFilter = 1000.0f;
  std::int16_t EpisodeSize = 1;
  std::int16_t TriggerStart = 0;
  float Holding = 0.0f;
  float AcquistionFilter = 1000.0f;
  float Gaps = 0.0f;
  std::int16_t TriggerEnd = 0;
  std::int16_t NumLevels = 1;
  std::uint8_t Reserved[68] = {};

  void WriteOnFile(CFile* file) const;
  // Shows every field it reads; false when the file ends early or the tag is wrong.
  bool ReadFromFile(CFile* file);
};

// One event: a run of samples at one level.
struct EventListEntry {
  bool Episodic = false;  // memory only: the record carries EventEpi
  std::int16_t EventEpi = 0;
  std::int32_t LevelStart = 0;
  float Amplitude = 0.0f;
  std::int32_t LevelLength = 0;
  float EventsStandardDev = 0.0f;
  std::int16_t EventCurrentLevel = 0;
  std::int16_t EventNotes = 0;
  float BaseLine = 0.0f;  // on file only when EventCurrentLevel is 0

  void WriteOnFile(CFile* file) const;
  // False when the file ends before the record does.
  bool ReadFromFile(CFile* file, bool episodic);
};

struct EventList {
  static constexpr int MaxLevels = 9999;

  bool Episodic = false;
  EventListHeader Header;
  int NEvents = 0;
  int Capacity = 0;
  // Capacity records, the first NEvents in use; replaced by SetSize when it grows.
  std::unique_ptr<EventListEntry[]> Events;

  bool WriteOnFile(CFile* file) const;
  bool ReadFromFile(CFile* file);
  // Provides NEvents records; old records are not kept when the array grows.
  void SetSize();
  // levels: n values in sample units; gain in A per unit; sampleTime in s.
  bool MakeFromLevels(const std::int16_t* levels, int n, double gain, double sampleTime);
};

// Bubble sort in place; equal values are never swapped.
void SortLevels(std::int16_t* values, int n, bool descending);
