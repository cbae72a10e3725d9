/*
 * Saves the document's model under a name derived from the document's path, so later backups with
 * the same path and suffix go to the same file.
 */
#include "protocols/SaveReplacing.h"
#include "runs/PlotView.h"

// With suffix 754, model.x gives model.x.sav754; an untitled document has an empty path and gives
// just .sav754.
std::string PlotView::ParameterBackupPath() const { return document_.PathName() + ".sav" + BackupSuffix; }

bool PlotView::WriteParameterBackup() {
  const Model& model = document_.DocModel();
  return SaveFileReplacing(ParameterBackupPath(), [&model](CFile* file) { return model.WriteOnFile(file); });
}
