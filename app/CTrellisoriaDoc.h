#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runs/PlotDocument.h"

class CTrellisoriaView;
class Model;

// The document of one model file: one Model for its whole life, the path it
// was read from or saved to, and the plot views of its windows.
class CTrellisoriaDoc : public PlotDocument {
 public:
  CTrellisoriaDoc();
  ~CTrellisoriaDoc() override;
  CTrellisoriaDoc(const CTrellisoriaDoc&) = delete;
  CTrellisoriaDoc& operator=(const CTrellisoriaDoc&) = delete;

  Model& DocModel() override { return *model_; }
  std::string PathName() const override { return path_; }
  void SetModifiedFlag(bool modified = true) override { modified_ = modified; }
  void UpdateAllViews() override;

  bool OnNewDocument();
  // Reads the model file at path. False, after the reader's message or one
  // naming the file, when the file cannot be opened or read.
  bool OnOpenDocument(const std::string& path);
  // Writes the model to path through a temporary file in the same folder,
  // so that a failed save leaves the old file as it was. False after a message.
  bool OnSaveDocument(const std::string& path);

  bool IsModified() const { return modified_; }
  const std::string& GetTitle() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }
  // Keeps the path absolute; the file name becomes the title.
  void SetPathName(const std::string& path);

  // The plot views of the document's windows, the first window's first.
  void AddView(CTrellisoriaView* view);
  void RemoveView(CTrellisoriaView* view);
  const std::vector<CTrellisoriaView*>& Views() const { return views_; }

  // The first view, the plot view of the document's first window; null
  // while the document has no window.
  CTrellisoriaView* pView = nullptr;

 private:
  // The document's model, never replaced.
  std::unique_ptr<Model> model_;
  std::string path_;
  std::string title_;
  bool modified_ = false;
  // Not owned: each view belongs to its window.
  std::vector<CTrellisoriaView*> views_;
};
