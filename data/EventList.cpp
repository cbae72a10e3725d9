/*
 * Stores, loads and builds lists of events, each a run of samples at one level. Header and entries
 * go to the file field by field, and the read methods must take the fields in the order the write
 * methods put them. The header's EpisodeSize decides whether each record carries an episode
 * number, so the header has to be read before the records. MakeFromLevels fills the same header
 * and array from a trace of sample levels, ready for WriteOnFile.
 */
#include "data/EventList.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "core/util/Alert.h"
#include "core/util/ValueBoxes.h"
#include "platform/CFile.h"
#include "platform/Services.h"

namespace {

// Fields are stored in the machine's order, which is little-endian on every supported host.
static_assert(std::endian::native == std::endian::little);

// Writing single fields keeps struct padding and the memory-only Episodic flag out of the file. An
// array field is written whole, because T is deduced as the array type.
template <typename T>
void Put(CFile* file, const T& value) {
  file->Write(&value, sizeof value);
}

template <typename T>
bool Get(CFile* file, T& value) {
  return file->Read(&value, sizeof value) == sizeof value;
}

// A text that fills its field has no terminator, so the length is bounded by the field width.
std::string FieldText(const char* field, std::size_t width) {
  return std::string(field, strnlen(field, width));
}

template <typename T>
bool GetShown(CFile* file, T& value, const char* name) {
  if (!Get(file, value)) return false;
  if constexpr (std::is_floating_point_v<T>)
    ShowDouble(value, name);
  else
    ShowIntAsDouble(value, name);
  return true;
}

}  // namespace

void EventListHeader::WriteOnFile(CFile* file) const {
  Put(file, Tag);
  Put(file, TagWord);
  Put(file, FileName);
  Put(file, Unit);
  Put(file, Comment);
  Put(file, TimePerPointInMicroSecs);
  Put(file, InterpolationFactor);
  Put(file, AnalysisFilter);
  Put(file, EpisodeSize);
  Put(file, TriggerStart);
  Put(file, Holding);
  Put(file, AcquistionFilter);
  Put(file, Gaps);
  Put(file, TriggerEnd);
  Put(file, NumLevels);
  Put(file, Reserved);
}

bool EventListHeader::ReadFromFile(CFile* file) {
  char tag[8];
  if (!Get(file, tag)) return false;
  // Tested in a local buffer, so a wrong tag leaves the header's fields unchanged.
  if (std::memcmp(tag, "EVNTLIST", 8) != 0) {
    Alert("ERROR IN EVL HEADER: " + std::string(tag, 8));
    return false;
  }
  Alert(std::string(tag, 8));
  std::memcpy(Tag, tag, 8);
  if (!Get(file, TagWord)) return false;
  if (!Get(file, FileName)) return false;
  Alert(FieldText(FileName, sizeof FileName));
  if (!Get(file, Unit)) return false;
  Alert(FieldText(Unit, sizeof Unit));
  if (!Get(file, Comment)) return false;
  Alert(FieldText(Comment, sizeof Comment));
  if (!GetShown(file, TimePerPointInMicroSecs, "TimePerPointInMicroSecs")) return false;
  if (!GetShown(file, InterpolationFactor, "InterpolationFactor")) return false;
  if (!GetShown(file, AnalysisFilter, "AnalysisFilter")) return false;
  if (!GetShown(file, EpisodeSize, "EpisodeSize")) return false;
  Episodic = EpisodeSize != 0;
  if (!GetShown(file, TriggerStart, "TriggerStart")) return false;
  if (!GetShown(file, Holding, "Holding")) return false;
  if (!GetShown(file, AcquistionFilter, "AcquistionFilter")) return false;
  if (!GetShown(file, Gaps, "Gaps")) return false;
  if (!GetShown(file, TriggerEnd, "TriggerEnd")) return false;
  if (!GetShown(file, NumLevels, "NumLevels")) return false;
  return Get(file, Reserved);
}

void EventListEntry::WriteOnFile(CFile* file) const {
  // A record takes 20 bytes, plus 2 for the episode and 4 for the base line at level 0, so 20 to
  // 26 in all. Records can therefore only be found by reading from the first one on.
  if (Episodic) Put(file, EventEpi);
  Put(file, LevelStart);
  Put(file, Amplitude);
  Put(file, LevelLength);
  Put(file, EventsStandardDev);
  Put(file, EventCurrentLevel);
  Put(file, EventNotes);
  if (EventCurrentLevel == 0) Put(file, BaseLine);
}

bool EventListEntry::ReadFromFile(CFile* file, bool episodic) {
  Episodic = episodic;
  if (episodic && !Get(file, EventEpi)) return false;
  if (!Get(file, LevelStart) || !Get(file, Amplitude) || !Get(file, LevelLength) ||
      !Get(file, EventsStandardDev) || !Get(file, EventCurrentLevel) || !Get(file, EventNotes))
    return false;
  // At any other level the file has no base line, and BaseLine keeps the value it had before the
  // read.
  return EventCurrentLevel != 0 || Get(file, BaseLine);
}

void EventList::SetSize() {
  // An array larger than needed is reused with its old contents: 10 events in a capacity of 50
  // allocate nothing. An equal count still gets a new array.
  if (NEvents >= Capacity) {
    Events = std::make_unique<EventListEntry[]>(NEvents);
    Capacity = NEvents;
  }
}

bool EventList::WriteOnFile(CFile* file) const {
  if (NEvents < 1 || !Events) return false;
  Header.WriteOnFile(file);
  for (int i = 0; i < NEvents; ++i) Events[i].WriteOnFile(file);
  // Put ignores the result of each write, so the file's failure state is checked once for all of
  // them.
  return !file->HasFailed();
}

bool EventList::ReadFromFile(CFile* file) {
  if (file->GetLength() < 256) return false;
  EventListHeader header;
  if (!header.ReadFromFile(file)) return false;
  // Assigned only after a complete read, so a bad header leaves the list as it was.
  Header = header;
  Episodic = Header.Episodic;
  {
    WaitCursor wait;
    // The varying record size rules out computing the count from the file length. This first pass
    // reads into one scratch entry until a read fails, so an incomplete record at the end is not
    // counted.
    EventListEntry entry;
    int count = 0;
    while (entry.ReadFromFile(file, Episodic)) ++count;
    NEvents = count;
  }
  ShowIntAsDouble(NEvents, " events");
  SetSize();
  if (!file->Seek(0, CFile::begin)) return false;
  // Reading the header again moves the file to the first record for the second pass; it also shows
  // the fields a second time.
  if (!Header.ReadFromFile(file)) return false;
  for (int i = 0; i < NEvents; ++i)
    if (!Events[i].ReadFromFile(file, Episodic)) {
      Alert("Error reading event");
      return false;
    }
  // Only reports the first record with a negative start, length or deviation; the list is still
  // accepted.
  for (int i = 0; i < NEvents; ++i) {
    const EventListEntry& e = Events[i];
    if (e.LevelStart < 0 || e.LevelLength < 0 || e.EventsStandardDev < 0) {
      ShowIntAsDouble(i, "e");
      Alert("error detect");
      break;
    }
  }
  return true;
}

void SortLevels(std::int16_t* values, int n, bool descending) {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int i = 0; i + 1 < n; ++i) {
      // The comparisons are strict because swapping equal values would keep swapped true and the
      // loop would never end.
      const bool swap = descending ? values[i] < values[i + 1] : values[i] > values[i + 1];
      if (swap) {
        std::swap(values[i], values[i + 1]);
        swapped = true;
      }
    }
  }
}

bool EventList::MakeFromLevels(const std::int16_t* levels, int n, double gain, double sampleTime) {
  if (!levels || n < 1) return false;
  std::vector<std::int16_t> list;
  // A seen-flag per 16-bit value keeps the collection linear in n.
  std::vector<bool> seen(65536, false);
  for (int i = 0; i < n; ++i) {
    // Shifts -32768..32767 to 0..65535 so that the level can serve as an index.
    const int key = levels[i] + 32768;
    if (seen[key]) continue;
    // Leaves before the header or the events are touched. The limit also keeps the level count and
    // indices within 16 bits.
    if (static_cast<int>(list.size()) + 1 > MaxLevels) {
      Alert("too many levels");
      return false;
    }
    seen[key] = true;
    list.push_back(levels[i]);
  }
  const int count = static_cast<int>(list.size());
  ShowIntAsDouble(count, "levels");
  SortLevels(list.data(), count, false);
  // Gives index 0 to the end of the range with the smaller absolute current: levels -10, -5, 0 are
  // turned round to 0, -5, -10. On a tie the ascending order stays.
  if (std::fabs(list.front() * gain) > std::fabs(list.back() * gain)) SortLevels(list.data(), count, true);
  std::vector<std::int16_t> index(65536, 0);
  for (int k = 0; k < count; ++k) index[list[k] + 32768] = static_cast<std::int16_t>(k);

  Header.Episodic = true;
  Header.TriggerStart = 0;
  Header.TriggerEnd = 0;
  // Every record carries its episode, so the header must read as episodic: a
  // count whose low 16 bits are 0 keeps the header's default size instead.
  Header.EpisodeSize = (n & 0xFFFF) != 0 ? static_cast<std::int16_t>(n & 0xFFFF) : EventListHeader{}.EpisodeSize;
  Header.NumLevels = static_cast<std::int16_t>(count);
  // Half the sampling rate: a sampleTime of 0.0001 s gives 5000, and 100 microseconds per point
  // below.
  Header.AnalysisFilter = Header.AcquistionFilter = static_cast<float>(0.5 / sampleTime);
  Header.TimePerPointInMicroSecs = Header.Gaps = static_cast<float>(sampleTime * 1e6);
  Episodic = true;

  // The runs are counted first so that SetSize can provide the array: 0 0 5 5 5 0 gives 3 events
  // with starts 0, 2, 5 and lengths 2, 3, 1.
  NEvents = 1;
  for (int i = 1; i < n; ++i)
    if (levels[i] != levels[i - 1]) ++NEvents;
  SetSize();
  int e = -1;
  for (int i = 0; i < n; ++i) {
    // Sample 0 always opens an event, so e is at least 0 when a run is extended.
    if (i > 0 && levels[i] == levels[i - 1]) {
      ++Events[e].LevelLength;
      continue;
    }
    EventListEntry& entry = Events[++e];
    // Clears what a reused array still holds from an earlier list.
    entry = EventListEntry{};
    entry.Episodic = true;
    entry.EventEpi = 1;
    entry.LevelStart = i;
    entry.LevelLength = 1;
    entry.EventCurrentLevel = index[levels[i] + 32768];
    // Converts A to pA: level 200 at a gain of 1e-14 gives 2 pA.
    entry.Amplitude = static_cast<float>(levels[i] * gain * 1e12);
    entry.EventsStandardDev = 0.1f;
  }
  return true;
}
