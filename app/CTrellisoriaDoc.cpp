/*
 * Ties one model to a file path, a title, a modified flag and the plot views that show it. Opening
 * and saving go through the model's own reader and writer, and both change the path, title and
 * flag only after these have succeeded, so a failure leaves the three as they were.
 */
#include "app/CTrellisoriaDoc.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/CTrellisoriaView.h"
#include "core/model/Model.h"
#include "platform/CFile.h"
#include "platform/Services.h"
#include "protocols/SaveReplacing.h"

namespace {
void FileMessage(const std::string& text) {
  GetServices().MessageBox({text, "Trellisoria", MessageButtons::Ok, MessageIcon::Warning, false});
}
}  // namespace

CTrellisoriaDoc::CTrellisoriaDoc() : model_(std::make_unique<Model>()) {}

CTrellisoriaDoc::~CTrellisoriaDoc() = default;

void CTrellisoriaDoc::UpdateAllViews() {
  for (CTrellisoriaView* view : views_) view->Invalidate();
}

bool CTrellisoriaDoc::OnNewDocument() {
  modified_ = false;
  return true;
}

bool CTrellisoriaDoc::OnOpenDocument(const std::string& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead)) {
    FileMessage("Cannot open the file " + path + ".");
    return false;
  }
  // The reader has said what is wrong with the file.
  if (!model_->ReadFromFile(&file)) return false;
  SetPathName(path);
  modified_ = false;
  return true;
}

bool CTrellisoriaDoc::OnSaveDocument(const std::string& path) {
  if (!SaveFileReplacing(path, [this](CFile* file) { return model_->WriteOnFile(file); })) {
    FileMessage("Cannot save the file " + path + "; the file on disk is unchanged.");
    return false;
  }
  SetPathName(path);
  modified_ = false;
  return true;
}

void CTrellisoriaDoc::SetPathName(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // With /home/u as the current folder, x/../m.mod becomes /home/u/m.mod with the title m.mod. If
  // no absolute path can be formed, the path is kept as given.
  path_ = error ? path : absolute.lexically_normal().string();
  title_ = std::filesystem::path(path_).filename().string();
}

void CTrellisoriaDoc::AddView(CTrellisoriaView* view) {
  views_.push_back(view);
  pView = views_.front();
}

void CTrellisoriaDoc::RemoveView(CTrellisoriaView* view) {
  std::erase(views_, view);
  // When the first view goes, the one added next takes its place.
  pView = views_.empty() ? nullptr : views_.front();
}
