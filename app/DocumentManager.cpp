/*
 * Owns the open documents and keeps each one until its last window is gone. A new or opened
 * document passes through Adopt into documents_ and then gets a Splitt. A Splitt being destroyed
 * reports back through WindowDestroyed, which drops the document once no other window shows it.
 * Destruction asks nothing, so the question about unsaved changes has to come earlier, through
 * SaveModified. Paths that were opened or saved are entered in the recent-file list.
 */
#include "app/DocumentManager.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/CMainFrame.h"
#include "app/CTrellisoriaDoc.h"
#include "app/Splitt.h"
#include "platform/Services.h"
#include "platform/qt/Latin1.h"

namespace {
constexpr const char* kDocumentName = "Trellisoria";

// Gives different spellings of one file the same text, so "models/../a.mod" matches "a.mod". On a
// file system error the path is returned as given and only an identical spelling matches.
std::string Canonical(const std::string& path) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  return error ? path : canonical.string();
}
}  // namespace

DocumentManager::DocumentManager(CMainFrame& frame, QMdiArea& area) : frame_(frame), area_(area) {
  recent_.ReadList();
}

// The windows hold references to their documents and call WindowDestroyed as they go, so they must
// be destroyed while documents_ still exists.
DocumentManager::~DocumentManager() { CloseAllDocuments(); }

CTrellisoriaDoc* DocumentManager::NewDocument() {
  auto doc = std::make_unique<CTrellisoriaDoc>();
  if (!doc->OnNewDocument()) return nullptr;
  // The counter advances only after OnNewDocument succeeds, so a refused document uses up no
  // number; the first title is "Trellisoria1".
  doc->SetTitle(kDocumentName + std::to_string(++untitledCount_));
  CTrellisoriaDoc& adopted = Adopt(std::move(doc));
  NewWindow(adopted);
  return &adopted;
}

CTrellisoriaDoc* DocumentManager::OpenDocument() {
  std::optional<std::string> path = GetServices().OpenFileDialog({"Open", Filter, ""});
  if (!path) return nullptr;
  return OpenDocumentFile(*path);
}

CTrellisoriaDoc* DocumentManager::OpenDocumentFile(const std::string& path) {
  if (CTrellisoriaDoc* open = FindOpenDocument(path)) {
    std::vector<Splitt*> windows = Windows(*open);
    if (!windows.empty()) area_.setActiveSubWindow(windows.front());
    return open;
  }
  auto doc = std::make_unique<CTrellisoriaDoc>();
  // A file the reader refuses gets no document, so no later save can
  // overwrite it with what was read before the fault.
  if (!doc->OnOpenDocument(path)) return nullptr;
  recent_.Add(doc->PathName());
  CTrellisoriaDoc& adopted = Adopt(std::move(doc));
  NewWindow(adopted);
  return &adopted;
}

void DocumentManager::OpenRecentFile(int index) {
  if (index < 0 || index >= static_cast<int>(recent_.Files().size())) return;
  // A copy, because opening the file reorders the list and a reference would then show another
  // entry. For the same reason the failed path is searched for again below instead of reusing
  // index.
  std::string path = recent_.Files()[static_cast<std::size_t>(index)];
  if (OpenDocumentFile(path) == nullptr) {
    auto& files = recent_.Files();
    auto found = std::find(files.begin(), files.end(), path);
    if (found != files.end()) recent_.Remove(static_cast<int>(found - files.begin()));
  }
}

bool DocumentManager::SaveDocument(CTrellisoriaDoc& doc) {
  if (doc.PathName().empty()) return SaveDocumentAs(doc);
  if (!doc.OnSaveDocument(doc.PathName())) return false;
  recent_.Add(doc.PathName());
  return true;
}

bool DocumentManager::SaveDocumentAs(CTrellisoriaDoc& doc) {
  std::string proposed = doc.PathName().empty() ? doc.GetTitle() + Extension : doc.PathName();
  std::optional<std::string> path = GetServices().SaveFileDialog({"Save As", Filter, proposed});
  if (!path || path->empty()) return false;
  // "cell" becomes "cell.mod", while "cell.txt" keeps its own extension.
  if (!std::filesystem::path(*path).has_extension()) *path += Extension;
  if (!doc.OnSaveDocument(*path)) return false;
  recent_.Add(doc.PathName());
  UpdateTitles(doc);
  return true;
}

bool DocumentManager::SaveModified(CTrellisoriaDoc& doc) {
  if (!doc.IsModified()) return true;
  const std::string name = doc.PathName().empty() ? doc.GetTitle() : doc.PathName();
  MessageResult answer = GetServices().MessageBox(
      {"Save changes to " + name + "?", "Trellisoria", MessageButtons::YesNoCancel, MessageIcon::Question, false});
  if (answer == MessageResult::Cancel) return false;
  if (answer == MessageResult::No) return true;
  return SaveDocument(doc);
}

// Stops at the first document that is cancelled or fails to save; those saved before it stay
// saved.
bool DocumentManager::SaveAllModified() {
  for (const auto& doc : documents_)
    if (!SaveModified(*doc)) return false;
  return true;
}

void DocumentManager::CloseDocument(CTrellisoriaDoc& doc) {
  if (!SaveModified(doc)) return;
  // Windows returns a separate list, so destroying windows does not disturb the loop. Destroying
  // the last one deletes doc, which must not be used afterwards.
  for (Splitt* window : Windows(doc)) DestroyWindow(window);
}

void DocumentManager::CloseAllDocuments() {
  for (Splitt* window : Windows()) DestroyWindow(window);
}

Splitt* DocumentManager::NewWindow(CTrellisoriaDoc& doc) {
  auto* window = new Splitt(frame_, *this, doc);
  area_.addSubWindow(window);
  window->show();
  area_.setActiveSubWindow(window);
  UpdateTitles(doc);
  frame_.DocumentWindowsChanged();
  return window;
}

bool DocumentManager::CanCloseWindow(Splitt& window) {
  // The asking window is not yet marked as going and counts itself, so a size of 1 means it is the
  // last.
  if (Windows(window.Document()).size() > 1) return true;
  return SaveModified(window.Document());
}

void DocumentManager::WindowDestroyed(Splitt& window) {
  CTrellisoriaDoc* doc = &window.Document();
  if (Windows(*doc).empty()) {
    // The frame is told while the document still exists; the erase below deletes it, and
    // window.Document() dangles from then on.
    frame_.DocumentClosing(*doc);
    std::erase_if(documents_, [doc](const std::unique_ptr<CTrellisoriaDoc>& owned) { return owned.get() == doc; });
  } else {
    UpdateTitles(*doc);
  }
  frame_.DocumentWindowsChanged();
}

std::vector<Splitt*> DocumentManager::Windows(const CTrellisoriaDoc& doc) const {
  std::vector<Splitt*> found;
  for (Splitt* window : Windows())
    if (&window->Document() == &doc) found.push_back(window);
  return found;
}

std::vector<Splitt*> DocumentManager::Windows() const {
  std::vector<Splitt*> found;
  // Creation order keeps the ":1", ":2" title numbers in a steady sequence. Windows that are going
  // are left out, so a closing window no longer keeps its document open.
  for (QMdiSubWindow* sub : area_.subWindowList(QMdiArea::CreationOrder))
    if (auto* window = qobject_cast<Splitt*>(sub); window != nullptr && !window->IsGoing()) found.push_back(window);
  return found;
}

void DocumentManager::UpdateTitles(const CTrellisoriaDoc& doc) {
  std::vector<Splitt*> windows = Windows(doc);
  for (std::size_t k = 0; k < windows.size(); ++k) {
    std::string title = doc.GetTitle();
    if (windows.size() > 1) title += ":" + std::to_string(k + 1);
    windows[k]->setWindowTitle(FromLatin1(title));
  }
  frame_.UpdateFrameTitle();
}

CTrellisoriaDoc* DocumentManager::FindOpenDocument(const std::string& path) const {
  const std::string wanted = Canonical(path);
  for (const auto& doc : documents_)
    if (!doc->PathName().empty() && Canonical(doc->PathName()) == wanted) return doc.get();
  return nullptr;
}

CTrellisoriaDoc& DocumentManager::Adopt(std::unique_ptr<CTrellisoriaDoc> doc) {
  documents_.push_back(std::move(doc));
  // The reference stays valid when documents_ grows, because the vector moves the pointers and not
  // the documents.
  return *documents_.back();
}

void DocumentManager::DestroyWindow(Splitt* window) {
  // Deleting directly bypasses closeEvent, so no question is asked here; callers that want one
  // call SaveModified first.
  area_.removeSubWindow(window);
  delete window;
}
