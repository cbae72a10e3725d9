#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/RecentFileList.h"

class CMainFrame;
class CTrellisoriaDoc;
class QMdiArea;
class Splitt;

// The documents of the program and their windows in the frame's MDI area:
// untitled names, opening and saving with the model file dialogs, the
// question before a modified document goes, several windows on one
// document, and the recent-file list.
class DocumentManager {
 public:
  // Model files in the file dialogs.
  static constexpr const char* Filter = "Models (*.mod)|*.mod|All Files (*.*)|*.*||";
  static constexpr const char* Extension = ".mod";

  DocumentManager(CMainFrame& frame, QMdiArea& area);
  ~DocumentManager();
  DocumentManager(const DocumentManager&) = delete;
  DocumentManager& operator=(const DocumentManager&) = delete;

  // A new empty document "Trellisoria" + running number in a window of its own.
  CTrellisoriaDoc* NewDocument();
  // Asks for a model file and opens it.
  CTrellisoriaDoc* OpenDocument();
  // Opens the model file in a window, or activates the document that holds it
  // already. Null when the file cannot be read: then no document exists over it.
  CTrellisoriaDoc* OpenDocumentFile(const std::string& path);
  // Entry index of the recent-file list; an entry that does not open leaves the list.
  void OpenRecentFile(int index);

  // Save: to the document's file, or as Save As while it has none.
  bool SaveDocument(CTrellisoriaDoc& doc);
  // Asks for a file name (".mod" is added to a name without an extension) and saves.
  bool SaveDocumentAs(CTrellisoriaDoc& doc);
  // Offers a modified document for saving: true when it may go (saved or
  // declined), false when the user cancelled or the save failed.
  bool SaveModified(CTrellisoriaDoc& doc);
  bool SaveAllModified();

  // Closes the document's windows after offering it for saving.
  void CloseDocument(CTrellisoriaDoc& doc);
  // Closes every window without asking.
  void CloseAllDocuments();

  // Another window on the document.
  Splitt* NewWindow(CTrellisoriaDoc& doc);
  // Whether the window may close: the last window of a document offers it for saving.
  bool CanCloseWindow(Splitt& window);
  // Called by a window that goes; the document goes with its last window.
  void WindowDestroyed(Splitt& window);

  std::vector<Splitt*> Windows(const CTrellisoriaDoc& doc) const;
  std::vector<Splitt*> Windows() const;
  const std::vector<std::unique_ptr<CTrellisoriaDoc>>& Documents() const { return documents_; }
  RecentFileList& RecentFiles() { return recent_; }
  // Window titles after a document's title changed or a window came or went.
  void UpdateTitles(const CTrellisoriaDoc& doc);

 private:
  CTrellisoriaDoc* FindOpenDocument(const std::string& path) const;
  CTrellisoriaDoc& Adopt(std::unique_ptr<CTrellisoriaDoc> doc);
  void DestroyWindow(Splitt* window);

  CMainFrame& frame_;
  QMdiArea& area_;
  // Every open document, owned; a document leaves with its last window.
  std::vector<std::unique_ptr<CTrellisoriaDoc>> documents_;
  // Number of the last untitled document.
  int untitledCount_ = 0;
  RecentFileList recent_;
};
