#include <optional>
#include <string>

#include "core/util/Alert.h"
#include "core/util/Sorry.h"
#include "platform/Services.h"
#include "protocols/SaveReplacing.h"
#include "runs/PlotView.h"

namespace {
// The document's path with its last 4 characters (".mod") replaced by ".evl".
std::string ProposedEvlName(const std::string& documentPath) {
  const std::size_t keep = documentPath.size() >= 4 ? documentPath.size() - 4 : 0;
  return documentPath.substr(0, keep) + ".evl";
}
}  // namespace

void PlotView::WriteEvlFile() {
  const Trace* trace = CurrentTraceRecord();
  if (!trace) return;
  if (!trace->Idealised) {
    Alert("Not fitted");
    return;
  }
  FileDialogRequest request;
  request.initialName = ProposedEvlName(document_.PathName());
  const std::optional<std::string> path = GetServices().SaveFileDialog(request);
  if (!path) return;
  // A new file replaces the chosen one only once it is complete.
  bool created = false;
  bool written = false;
  const bool saved = SaveFileReplacing(*path, [&](CFile* file) {
    created = true;
    written = trace->WriteEvlFile(file);
    return written;
  });
  if (!created)
    Sorry("Error opening file");
  else if (written && !saved)
    Alert("Could not write event file");
}
