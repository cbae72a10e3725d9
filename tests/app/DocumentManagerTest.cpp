/*
 * Follows documents through their life: created, opened, saved, shown in several windows, closed
 * and remembered in the recent files list. Dialogs are answered by the scripted host: a test
 * queues its answers in openAnswers, saveAnswers or boxAnswers before the command that asks, and
 * afterwards reads what was asked from fileDialogs and boxes. Saved files are compared byte for
 * byte with what the model writer produces.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>

#include "app/CTrellisoriaView.h"
#include "app/Commands.h"
#include "core/model/Model.h"
#include "platform/CFile.h"
#include "tests/app/AppFixture.h"
#include "tests/app/ExampleModels.h"

namespace {
using DocumentFiles = AppFixture;

// Gives the reference bytes for a saved document by writing the model directly, without the
// document code. The file is closed before it is read back so that everything written is on disk.
// The path is overwritten, so it must not be the file under test.
std::string ModelBytes(const Model& model, const std::string& path) {
  CFile file;
  EXPECT_TRUE(file.Open(path, CFile::modeCreate));
  EXPECT_TRUE(model.WriteOnFile(&file));
  file.Close();
  return ReadBytes(path);
}

TEST_F(DocumentFiles, EachExampleSavedUnderANewNameIsWhatTheModelWriterWrites) {
  ASSERT_TRUE(Start());
  for (const ExampleModel& example : ExampleModels()) {
    const std::string source = ExamplesFolder() + "/" + example.fileName;
    CTrellisoriaDoc* doc = Documents().OpenDocumentFile(source);
    ASSERT_NE(doc, nullptr) << example.fileName;
    EXPECT_TRUE(doc->DocModel().IsReady());

    const std::string target = Scratch("copy-of-" + example.fileName);
    host->saveAnswers.push_back(target);
    ASSERT_TRUE(Frame().Dispatch(Cmd::FileSaveAs));
    EXPECT_EQ(doc->PathName(), target);
    EXPECT_EQ(doc->GetTitle(), "copy-of-" + example.fileName);
    EXPECT_TRUE(ReadBytes(target) == ModelBytes(doc->DocModel(), Scratch("reference.mod"))) << example.fileName;
    // The first comparison is with a fresh write of the model in memory, this one with the example
    // it was read from: together they show that reading and saving lose nothing.
    EXPECT_TRUE(ReadBytes(target) == ReadBytes(source)) << example.fileName;
    EXPECT_EQ(Documents().RecentFiles().Files().front(), target);
  }
  // Saving leaves no temporary file behind.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files += entry.is_regular_file();
  // Three copies, one for each example, plus reference.mod, which each round writes again, make
  // four files.
  EXPECT_EQ(files, 4);
  EXPECT_TRUE(host->boxes.empty());
}

TEST_F(DocumentFiles, ATruncatedModelFileIsRefusedAndLeavesNoDocument) {
  ASSERT_TRUE(Start());
  const std::string whole = ReadBytes(ExamplesFolder() + "/five-state-receptor.mod");
  const std::string path = Scratch("truncated.mod");
  // Half of a valid file begins correctly and then ends early, so the failure comes during reading
  // and not at opening.
  WriteBytes(path, whole.substr(0, whole.size() / 2));
  const std::size_t before = OpenDocuments().size();

  host->openAnswers.push_back(path);
  ASSERT_TRUE(Frame().Dispatch(Cmd::FileOpen));
  EXPECT_EQ(OpenDocuments().size(), before);
  for (CTrellisoriaDoc* doc : OpenDocuments()) EXPECT_NE(doc->PathName(), path);
  ASSERT_FALSE(host->boxes.empty());
  EXPECT_EQ(host->boxes.back().caption, "Alert");
  EXPECT_TRUE(ReadBytes(path) == whole.substr(0, whole.size() / 2));
  EXPECT_TRUE(Documents().RecentFiles().Files().empty());
}

TEST_F(DocumentFiles, AMissingFileIsRefusedWithItsName) {
  ASSERT_TRUE(Start());
  const std::string path = Scratch("missing.mod");
  EXPECT_EQ(Documents().OpenDocumentFile(path), nullptr);
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "Cannot open the file " + path + ".");
}

TEST_F(DocumentFiles, NewDocumentsAreNumberedOnAndFilesOpenOnce) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Frame().Dispatch(Cmd::FileNew));
  ASSERT_TRUE(Frame().Dispatch(Cmd::FileNew));
  std::vector<std::string> titles;
  for (CTrellisoriaDoc* doc : OpenDocuments()) titles.push_back(doc->GetTitle());
  // Start() has already made Trellisoria1, so the two new documents continue with 2 and 3.
  EXPECT_EQ(titles, (std::vector<std::string>{"Trellisoria1", "Trellisoria2", "Trellisoria3"}));

  const std::string path = ExamplesFolder() + "/two-state-channel.mod";
  CTrellisoriaDoc* first = Documents().OpenDocumentFile(path);
  EXPECT_EQ(Documents().OpenDocumentFile(path), first);
  // Three new documents and one file make four: the second open returned the existing document.
  EXPECT_EQ(OpenDocuments().size(), 4u);
  EXPECT_EQ(Frame().ActiveDocument(), first);
}

TEST_F(DocumentFiles, SaveAsAddsTheModelExtensionAndSaveWritesTheSameFileAgain) {
  ASSERT_TRUE(Start());
  CTrellisoriaDoc& doc = *Frame().ActiveDocument();
  ASSERT_EQ(doc.DocModel().AddState(State()), 0);
  doc.SetModifiedFlag();
  host->saveAnswers.push_back(Scratch("plain"));
  // A document without a path needs a name, so Save shows the file dialog here. Once the path is
  // set, the second Save below writes without asking, and the dialog count stays at 1.
  ASSERT_TRUE(Frame().Dispatch(Cmd::FileSave));
  ASSERT_EQ(host->fileDialogs.size(), 1u);
  EXPECT_EQ(host->fileDialogs[0].initialName, "Trellisoria1.mod");
  EXPECT_EQ(host->fileDialogs[0].filter, "Models (*.mod)|*.mod|All Files (*.*)|*.*||");
  EXPECT_EQ(doc.PathName(), Scratch("plain.mod"));
  EXPECT_FALSE(doc.IsModified());

  doc.DocModel().SetParameter(7.0, 3);
  doc.SetModifiedFlag();
  ASSERT_TRUE(Frame().Dispatch(Cmd::FileSave));
  EXPECT_EQ(host->fileDialogs.size(), 1u);
  EXPECT_TRUE(ReadBytes(Scratch("plain.mod")) == ModelBytes(doc.DocModel(), Scratch("reference.mod")));
}

TEST_F(DocumentFiles, AFailedSaveKeepsTheOldFile) {
  ASSERT_TRUE(Start());
  CTrellisoriaDoc& doc = *Frame().ActiveDocument();
  // The folder does not exist, so the file cannot be created.
  const std::string path = Scratch("no-such-folder/model.mod");
  host->saveAnswers.push_back(path);
  EXPECT_FALSE(Documents().SaveDocumentAs(doc));
  // The document takes on the new path only after a successful save, so it stays unnamed here.
  EXPECT_TRUE(doc.PathName().empty());
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "Cannot save the file " + path + "; the file on disk is unchanged.");
}

TEST_F(DocumentFiles, ClosingAModifiedDocumentAsksToSave) {
  ASSERT_TRUE(Start());
  CTrellisoriaDoc* doc = Frame().ActiveDocument();
  doc->SetModifiedFlag();

  host->boxAnswers.push_back(MessageResult::Cancel);
  // Dispatch returns true even though the document stays open: the result says that the command
  // ran, not that the close went through.
  ASSERT_TRUE(Frame().Dispatch(Cmd::FileClose));
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "Save changes to Trellisoria1?");
  EXPECT_EQ(host->boxes[0].buttons, MessageButtons::YesNoCancel);
  EXPECT_EQ(OpenDocuments().size(), 1u);

  // Yes asks for a name; cancelling that keeps the document too.
  host->boxAnswers.push_back(MessageResult::Yes);
  // An empty optional stands for a cancelled file dialog.
  host->saveAnswers.push_back(std::nullopt);
  ASSERT_TRUE(Frame().Dispatch(Cmd::FileClose));
  EXPECT_EQ(OpenDocuments().size(), 1u);

  host->boxAnswers.push_back(MessageResult::No);
  ASSERT_TRUE(Frame().Dispatch(Cmd::FileClose));
  EXPECT_TRUE(OpenDocuments().empty());
  EXPECT_EQ(Frame().ActiveSplitt(), nullptr);
}

TEST_F(DocumentFiles, ExitOffersEveryModifiedDocument) {
  ASSERT_TRUE(Start());
  Frame().ActiveDocument()->SetModifiedFlag();
  host->boxAnswers.push_back(MessageResult::Cancel);
  // QWidget::close returns false when the close is refused, which is how Cancel shows up here.
  EXPECT_FALSE(Frame().close());
  EXPECT_EQ(OpenDocuments().size(), 1u);

  host->boxAnswers.push_back(MessageResult::No);
  EXPECT_TRUE(Frame().close());
  EXPECT_TRUE(OpenDocuments().empty());
}

TEST_F(DocumentFiles, ANewWindowSharesTheDocumentUntilItsLastWindowCloses) {
  ASSERT_TRUE(Start());
  CTrellisoriaDoc* doc = Frame().ActiveDocument();
  ASSERT_TRUE(Frame().Dispatch(Cmd::NewWindow));
  std::vector<Splitt*> windows = Documents().Windows(*doc);
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[0]->windowTitle().toStdString(), "Trellisoria1:1");
  EXPECT_EQ(windows[1]->windowTitle().toStdString(), "Trellisoria1:2");
  EXPECT_EQ(doc->Views().size(), 2u);
  EXPECT_EQ(doc->pView, windows[0]->OwnPlotView());

  doc->SetModifiedFlag();
  // Deleting the window bypasses its close question. The document is modified but still has a
  // window, so it survives, pView moves to the remaining view and the title loses its window
  // number.
  delete windows[0];
  EXPECT_TRUE(host->boxes.empty());
  ASSERT_EQ(OpenDocuments().size(), 1u);
  EXPECT_EQ(doc->pView, windows[1]->OwnPlotView());
  EXPECT_EQ(windows[1]->windowTitle().toStdString(), "Trellisoria1");

  // The window that goes last asks first.
  host->boxAnswers.push_back(MessageResult::Cancel);
  EXPECT_FALSE(windows[1]->close());
  host->boxAnswers.push_back(MessageResult::No);
  EXPECT_TRUE(windows[1]->close());
  // Closing only schedules the window for deletion. No event loop runs here, so the deferred
  // delete is delivered by hand before the documents are counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(OpenDocuments().empty());
}

TEST_F(DocumentFiles, RecentFilesKeepNineInTheProfileNewestFirst) {
  ASSERT_TRUE(Start());
  CTrellisoriaDoc& doc = *Frame().ActiveDocument();
  // Ten saves go into nine places: model1 drops out, leaving model10 at the front and model2 at
  // the end.
  for (int k = 1; k <= 10; ++k) {
    host->saveAnswers.push_back(Scratch("model" + std::to_string(k) + ".mod"));
    ASSERT_TRUE(Documents().SaveDocumentAs(doc));
  }
  const std::vector<std::string>& files = Documents().RecentFiles().Files();
  ASSERT_EQ(files.size(), 9u);
  EXPECT_EQ(files.front(), Scratch("model10.mod"));
  EXPECT_EQ(files.back(), Scratch("model2.mod"));
  EXPECT_EQ((host->profile[{"Recent File List", "File1"}]), Scratch("model10.mod"));
  EXPECT_EQ((host->profile[{"Recent File List", "File9"}]), Scratch("model2.mod"));

  // A later start reads the list; an entry opens by its command.
  Frame().Dispatch(Cmd::FileClose);
  // The old application is destroyed before the next one starts. The host and its profile outlive
  // it, and the list is read back from there.
  app.reset();
  ASSERT_TRUE(Start());
  ASSERT_EQ(Documents().RecentFiles().Files().size(), 9u);
  EXPECT_EQ(Documents().RecentFiles().MenuText(0), "&1 " + Scratch("model10.mod"));
  // The offset counts from zero: 0 is model10, 1 is model9, so 2 opens model8.
  ASSERT_TRUE(Frame().Dispatch(Cmd::FirstRecentFile + 2));
  EXPECT_EQ(Frame().ActiveDocument()->PathName(), Scratch("model8.mod"));

  // An entry that no longer opens leaves the list.
  std::filesystem::remove(Scratch("model2.mod"));
  // Offset 8 is still model2: moving model8 to the front would shift only the entries ahead of its
  // old place.
  ASSERT_TRUE(Frame().Dispatch(Cmd::FirstRecentFile + 8));
  EXPECT_EQ(Documents().RecentFiles().Files().size(), 8u);
  // Eight entries are left, at offsets 0 to 7, so offset 8 no longer names a file.
  EXPECT_FALSE(Frame().Dispatch(Cmd::FirstRecentFile + 8));
}
}  // namespace
