/*
 * Reads an exported-binary file and works out the voltage protocol of each of its sweeps.
 * ReadHeader comes first, because its Type and counts steer LoadData and GetSweepProtocol; the
 * base class loads the samples between them.
 */
#include "data/ExportBinary.h"

#include "core/util/RawFields.h"
#include "data/SweepCompression.h"

namespace {
const char* LoadingLabel(int type) {
  switch (type) {
    case ExportBinary::IV: return "loading IV   ";
    case ExportBinary::Tail: return "loading tail ";
    case ExportBinary::Envelope: return "loading env ";
    case ExportBinary::DirectIV: return "loading direct IV ";
    default: return "loading slow gate ";
  }
}
}  // namespace

bool ExportBinary::ReadHeader(CFile* file) {
  // Type is checked at once, since it decides whether two more doubles precede the sweep header.
  if (!ReadIntFromFile(&Type, file) || Type < IV || Type > SlowGate) return false;
  if (Type == SlowGate &&
      (!ReadDoubleFromFile(&SlowGateValues[0], file) || !ReadDoubleFromFile(&SlowGateValues[1], file)))
    return false;
  if (!ReadSweepHeader(file)) return false;
  return ReadDoubleFromFile(&VT, file) && ReadDoubleFromFile(&DVT, file) && ReadDoubleFromFile(&TC, file) &&
         ReadDoubleFromFile(&DTC, file) && ReadDoubleFromFile(&VC, file) && ReadDoubleFromFile(&DVC, file);
}

bool ExportBinary::LoadData(CFile* file, bool compress, double factor, LoadProgress& progress) {
  if (!LoadSamples(file, compress, factor, CountExportBinaryBins, false, LoadingLabel(Type), progress))
    return false;
  // One entry per sweep; compression changes the points but not NTraces.
  for (std::vector<int>& index : CondIndex) index.assign(static_cast<std::size_t>(NTraces), 0);
  return true;
}

SweepProtocol GetSweepProtocol(const ExportBinary& file, int i) {
  SweepProtocol p{file.VH, file.VC, file.TC, file.VT};
  // One quantity steps per type: an IV file with VC -80 and DVC 10 gives sweep 3 a conditioning
  // voltage of -50.
  switch (file.Type) {
    case ExportBinary::IV: p.VC = file.VC + i * file.DVC; break;
    case ExportBinary::Tail: p.VT = file.VT + i * file.DVT; break;
    case ExportBinary::Envelope: p.TC = file.TC + i * file.DTC; break;
    // DirectIV and SlowGate take their test voltage from VC and DVC; the file's own VT and TC are
    // not used.
    default:
      // The conditioning step stays at the holding potential, so the test
      // step starts from the steady state there.
      p.VT = file.VC + i * file.DVC;
      p.TC = 100000.0;
      p.VC = file.VH;
      break;
  }
  return p;
}
