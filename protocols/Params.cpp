/*
 * Stores the settings record as a bare sequence of fields at a running byte position and reads it
 * back. One visiting function fixes the field order, and a reader and a writer both pass through
 * it, so the two directions cannot drift apart. The reader stops at the first field that does not
 * come whole, and its result tells in which part of the file that was. The table of varied
 * parameters is stored entry by entry, and its entries in use determine the total number of steps.
 */
#include "protocols/Params.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>

#include "core/util/FileFields.h"
#include "core/util/ModelLimits.h"

namespace {

// The part of the file a field belongs to; a missing field of the first
// block makes the file unreadable.
enum class Block { First, Later };

// Visits every field of the settings file in file order. P is Params or
// const Params; the visitor gets each field with its block and the value it
// takes when it is the first missing one.
template <class P, class Visitor>
void VisitFileFields(P& p, Visitor& v) {
  // The order of the calls below is the file format: adding, removing or moving one shifts all
  // fields behind it, and existing files would be misread.
  constexpr Block F = Block::First;
  constexpr Block L = Block::Later;
  v.Int(p.NPulses, F);
  for (auto& code : p.PCode) v.Int(code, F);
  // File order differs from the order of declaration: V2 comes before DV2 here, but after it in
  // the record.
  for (auto* value : {&p.VHold, &p.V1, &p.DV1, &p.V2, &p.DV2, &p.t0, &p.t1, &p.dt1, &p.t2, &p.dt2, &p.dt, &p.VLeft,
                      &p.Vright, &p.Scalep})
    v.Double(*value, F);
  v.Int(p.AllStates, F);
  // Flag, source and target of one rate lie side by side in the file, not as three separate
  // arrays.
  for (int i = 0; i < Params::NSHOWNRATES; ++i) {
    v.Int(p.ShowRate[i], F);
    v.Int(p.RateFrom[i], F);
    v.Int(p.RateTo[i], F);
  }
  v.Int(p.VaryParamIndex, F);
  v.Int(p.VaryLogarithmic, F);
  v.Double(p.VaryLow, F);
  v.Double(p.VaryHigh, F);
  v.Int(p.VarySteps, F);
  v.Int(p.WaitAfterEachTrace, F);
  v.Int(p.NChannels, F);

  // The first block ends above after 35 integers and 16 doubles, 35 * 4 + 16 * 8 = 268 bytes. A
  // file that ends from here on gives -2 instead of -1.
  v.Int(p.AskFileForSimulation, L);
  v.Int(p.SwitchParams, L);
  v.Double(p.TSwitchToAlt, L);
  v.Double(p.TSwitchBack, L);
  v.Int(p.VaryAlt, L);
  v.Int(p.UseAltArray, L);
  v.Int(p.DoseConcParam, L);
  v.Double(p.c0, L);
  v.Double(p.c1, L);
  v.Double(p.c2, L);
  v.Int(p.nc, L);
  v.Double(p.DoseDv, L);
  v.Double(p.WeightTau, L);
  v.Int(p.TauToFit, L);
  v.Int(p.TrueTaus, L);
  v.Int(p.FitHowManyExps, L);
  v.Int(p.Niter, L);
  v.Double(p.Toff, L);
  v.Double(p.StepSizeTauFit, L);
  v.Double(p.VHoldForVPos, L);
  v.Double(p.VHoldForVNeg, L);
  v.Int(p.FixedOffset, L);
  v.Int(p.NDataTauFit, L);
  v.Double(p.FoldTauExp, L);
  v.Int(p.UseVHold, L);
  for (auto& prob : p.InitProb) v.Double(prob, L);
  v.Int(p.SpareInt3, L);
  v.Text(p.SpareString);
  for (auto& spare : p.SpareInts) v.Int(spare, L);
  v.Int(p.UseFixedScale, L);
  v.Double(p.Ymin, L);
  v.Double(p.Ymax, L);
  v.Int(p.LoopIndex, L);
  v.Text(p.LoopString);

  // The third argument is used when the file ends at this field, and it can differ from the
  // record's initial value: NLog10Units starts as 1.0 but becomes 3.0 here.
  v.Double(p.NLog10Units, L, 3.0);
  v.Double(p.SpareDouble, L, 0.0);
  v.Int(p.UseSparseForLoops, L, 1);
  v.Double(p.DisplayGain, L, 2.0);
  v.Int(p.AskAddSimulationAsTrace, L, 0);
  v.Double(p.FilterFreq, L, 100.0);
  v.Int(p.MaxFilterCoeffs, L, 3);
  v.Int(p.DoseBlock, L, 1);
  for (auto& entry : p.Vary) v.Vary(entry);
  v.Int(p.ExportToFile, L, 0);
  v.Int(p.SSParamIndex, L, 0);
  v.Double(p.SSParamValue1, L, 0.0);
  v.Double(p.SSParamValue2, L, 1.0);
  v.Int(p.SSParamNStep, L, 100);
  v.Double(p.f1, L, 1.0);
  v.Double(p.f2, L, 10000.0);
  v.Int(p.NFreq, L, 500);
  v.Int(p.ScaleEachRound, L, 1);
  v.Double(p.Rs, L, 2.0);
  v.Double(p.Cm, L, 20.0);
  v.Double(p.TEquilibrate, L, 100.0);
  v.Int(p.UseRsCmLeak, L);
  v.Text(p.LeakFunction);

  v.Double(p.AdmittanceDV, L, 1.0);
  v.Int(p.ConcScaling, L);
  v.Double(p.CMin, L);
  v.Double(p.CMax, L);
  v.Int(p.FluxScaling, L);
  v.Double(p.MinFlux, L);
  v.Double(p.MaxFlux, L);
  v.Double(p.dV, L);
  v.Int(p.SpareInt1, L);
  v.Int(p.SpareInt2, L);
}

// Reads one fixed-width field at the running position into target only when
// all its bytes came.
template <class T>
bool ReadFieldAt(CFile* file, std::uint64_t* position, T& target) {
  // The bytes go into a local first, so a read cut short cannot leave half a number in the record.
  T value{};
  if (!ReadBytesFromFileAt(file, position, sizeof value, &value)) return false;
  target = value;
  return true;
}

// Copies the bytes as they lie in memory, so the file carries the machine's byte order and T must
// be a plain number type.
template <class T>
void WriteFieldAt(CFile* file, std::uint64_t* position, const T& value) {
  WriteBytesOnFileAt(file, position, sizeof value, &value);
}

// Holds the running position and a result that stays 1 until a field is missing. From then on each
// visit returns at once, so the remaining fields keep their values although the visiting function
// runs to its end.
class FieldReader {
 public:
  explicit FieldReader(CFile* file) : file_(file) {}

  template <class T>
  void Int(T& field, Block block, std::optional<int> fallback = std::nullopt) {
    if (Stopped()) return;
    if (!ReadFieldAt(file_, &position_, field)) Missing(field, block, fallback);
  }
  void Double(double& field, Block block, std::optional<double> fallback = std::nullopt) {
    if (Stopped()) return;
    if (!ReadFieldAt(file_, &position_, field)) Missing(field, block, fallback);
  }
  // Texts and vary entries occur only after the first block, hence the fixed -2 here and in Vary.
  // The local string keeps field unchanged when the read fails.
  void Text(std::string& field) {
    if (Stopped()) return;
    std::string text;
    if (file_->Seek(static_cast<std::int64_t>(position_), CFile::begin) &&
        ReadStringFromFileCounted(&position_, text, file_))
      field = std::move(text);
    else
      result_ = -2;
  }
  void Vary(VaryEntry& entry) {
    if (Stopped()) return;
    if (Params::ReadVaryEntry(file_, &position_, &entry) != 1) result_ = -2;
  }

  int Result() const { return result_; }

 private:
  bool Stopped() const { return result_ != 1; }
  template <class T, class F>
  void Missing(T& field, Block block, const std::optional<F>& fallback) {
    // Only the field that ends the reading gets here, since the result set next stops the later
    // ones. The cast serves the unsigned fields, whose fallback type is int.
    if (fallback) field = static_cast<T>(*fallback);
    result_ = block == Block::First ? -1 : -2;
  }

  CFile* file_;
  std::uint64_t position_ = 0;
  int result_ = 1;
};

// Takes the same calls as FieldReader so that one visiting function serves both; block and
// fallback have no meaning for writing and are ignored.
class FieldWriter {
 public:
  explicit FieldWriter(CFile* file) : file_(file) {}

  template <class T>
  void Int(const T& field, Block, std::optional<int> = std::nullopt) {
    WriteFieldAt(file_, &position_, field);
  }
  void Double(const double& field, Block, std::optional<double> = std::nullopt) {
    WriteFieldAt(file_, &position_, field);
  }
  void Text(const std::string& field) {
    file_->Seek(static_cast<std::int64_t>(position_), CFile::begin);
    WriteStringOnFileCounted(&position_, field, file_);
  }
  void Vary(const VaryEntry& entry) { Params::WriteVaryEntry(file_, &position_, entry); }

 private:
  CFile* file_;
  std::uint64_t position_ = 0;
};

}  // namespace

// NumberOfVarySteps relies on the test of Steps: with each factor at least 1, a zero or negative
// count cannot spoil the product.
bool VaryEntry::InUse() const { return Use != 0 && Index >= 0 && Index < MAXPARAMETERS && Steps >= 1; }

// Fields are overwritten as they come, so after -1 or -2 the record mixes values from the file
// with earlier ones. A caller that must keep its old settings should read into a copy.
int Params::ReadFromFile(CFile* file) {
  FieldReader reader(file);
  VisitFileFields(*this, reader);
  return reader.Result();
}

int Params::WriteOnFile(CFile* file) const {
  FieldWriter writer(file);
  VisitFileFields(*this, writer);
  // The single writes report nothing, so the file's failure state is asked once at the end.
  return file->HasFailed() ? -1 : 1;
}

int Params::ReadVaryEntry(CFile* file, std::uint64_t* position, VaryEntry* entry) {
  // The && chain stops at the first missing field: a cut entry keeps what was read before it and
  // leaves the rest unchanged. Five integers and two doubles make 5 * 4 + 2 * 8 = 36 bytes; going
  // field by field keeps struct padding out of the file.
  const bool complete = ReadFieldAt(file, position, entry->Use) && ReadFieldAt(file, position, entry->Index) &&
                        ReadFieldAt(file, position, entry->Logarithmic) &&
                        ReadFieldAt(file, position, entry->VaryAlt) && ReadFieldAt(file, position, entry->Low) &&
                        ReadFieldAt(file, position, entry->High) && ReadFieldAt(file, position, entry->Steps);
  return complete ? 1 : -1;
}

// The order must match ReadVaryEntry. The result is 1 in every case; WriteOnFile learns of a
// failed write from the file itself.
int Params::WriteVaryEntry(CFile* file, std::uint64_t* position, const VaryEntry& entry) {
  WriteFieldAt(file, position, entry.Use);
  WriteFieldAt(file, position, entry.Index);
  WriteFieldAt(file, position, entry.Logarithmic);
  WriteFieldAt(file, position, entry.VaryAlt);
  WriteFieldAt(file, position, entry.Low);
  WriteFieldAt(file, position, entry.High);
  WriteFieldAt(file, position, entry.Steps);
  return 1;
}

int Params::CountVariedParams() const {
  int count = 0;
  for (const VaryEntry& entry : Vary)
    if (entry.InUse()) ++count;
  return count;
}

int Params::NumberOfVarySteps() const {
  // Before each multiplication the product is below INT_MAX and Steps is at most INT_MAX, so the
  // 64-bit product cannot overflow.
  long long product = 1;
  bool any = false;
  for (const VaryEntry& entry : Vary) {
    if (!entry.InUse()) continue;
    any = true;
    product *= entry.Steps;
    // Steps of 10 and 5 give 50, while 100000 and 100000 give 10000000000, beyond an int, and
    // return INT_MAX.
    if (product >= INT_MAX) return INT_MAX;
  }
  // The flag tells an empty table from a product of 1: one entry with a single step gives 1, no
  // entry in use gives 0.
  return any ? static_cast<int>(product) : 0;
}
