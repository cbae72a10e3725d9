/*
 * Builds the name from the path text alone, without touching the disk.
 */
#include "runs/ProposedDataFileName.h"

#include <filesystem>

std::string ProposedDataFileName(const std::string& documentPath) {
  if (documentPath.empty()) return "Untitled.dat";
  std::filesystem::path path(documentPath);
  path.replace_extension(".dat");
  return path.string();
}
