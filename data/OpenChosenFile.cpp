/*
 * Runs the dialog and opens the chosen path in the caller's CFile, which is still open on return;
 * of the two failures, only a failed open shows a message.
 */
#include "data/OpenChosenFile.h"

#include <optional>
#include <string>

#include "core/util/Sorry.h"
#include "platform/Services.h"

bool OpenChosenFile(const char* initialName, CFile* file) {
  FileDialogRequest request;
  request.initialName = initialName;
  const std::optional<std::string> path = GetServices().OpenFileDialog(request);
  if (!path) return false;
  if (!file->Open(*path, CFile::modeRead)) {
    Sorry("Error opening file");
    return false;
  }
  return true;
}
