#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Builders of the binary data files and their list files, written into a
// folder of their own that goes with the test.

inline void AppendInt(std::string& bytes, std::int32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); }
inline void AppendDouble(std::string& bytes, double v) { bytes.append(reinterpret_cast<const char*>(&v), 8); }

// The fields of an exported-binary header, in file order.
struct ExportBinaryHeader {
  std::int32_t Type = 1;
  std::int32_t NTraces = 1;
  std::int32_t NPoints = 1;
  double SampleInterval = 1e-4;
  double VH = -80.0;
  double Unused = 0.0;
  std::int32_t Offset = 0;
  double VT = 0.0, DVT = 0.0, TC = 0.0, DTC = 0.0, VC = 0.0, DVC = 0.0;
};

// The header, then the samples (sweep after sweep) as they are given.
inline std::string ExportBinaryBytes(const ExportBinaryHeader& h, const std::vector<double>& samples) {
  std::string bytes;
  AppendInt(bytes, h.Type);
  if (h.Type == 4) {
    AppendDouble(bytes, 11.0);
    AppendDouble(bytes, 12.0);
  }
  AppendInt(bytes, h.NTraces);
  AppendInt(bytes, h.NPoints);
  AppendDouble(bytes, h.SampleInterval);
  AppendDouble(bytes, h.VH);
  AppendDouble(bytes, h.Unused);
  AppendInt(bytes, h.Offset);
  for (double v : {h.VT, h.DVT, h.TC, h.DTC, h.VC, h.DVC}) AppendDouble(bytes, v);
  for (double v : samples) AppendDouble(bytes, v);
  return bytes;
}

struct NewDataHeader {
  std::int32_t Kind = 0;
  std::int32_t NTraces = 1;
  std::int32_t NPoints = 1;
  double SampleInterval = 1e-4;
  double VH = -80.0;
  double Unused = 0.0;
  std::int32_t Offset = 0;
  double Concentration = 0.0;
  std::int32_t NSegments = 1;
  double V[10] = {}, DV[10] = {}, T[10] = {}, DT[10] = {};
};

inline std::string NewDataBytes(const NewDataHeader& h, const std::vector<double>& samples) {
  std::string bytes;
  AppendInt(bytes, h.Kind);
  AppendInt(bytes, h.NTraces);
  AppendInt(bytes, h.NPoints);
  AppendDouble(bytes, h.SampleInterval);
  AppendDouble(bytes, h.VH);
  AppendDouble(bytes, h.Unused);
  AppendInt(bytes, h.Offset);
  AppendDouble(bytes, h.Concentration);
  for (int k = 0; k < 10; ++k) AppendDouble(bytes, 100.0 + k);
  AppendInt(bytes, h.NSegments);
  for (int k = 0; k < 10; ++k)
    for (double v : {h.V[k], h.DV[k], h.T[k], h.DT[k]}) AppendDouble(bytes, v);
  for (double v : samples) AppendDouble(bytes, v);
  return bytes;
}

// A fresh folder under the temporary folder, removed with its content.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "trellisoria-data-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string Path(const std::string& name) const { return (path_ / name).string(); }
  // Writes the bytes to the file of that name (in a subfolder when the
  // name has one) and returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }

 private:
  std::filesystem::path path_;
};
