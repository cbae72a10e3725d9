/*
 * Gives each test its own application and scratch folder, and takes both down again. Start must
 * succeed before a test uses the frame or the documents, since app is empty until then.
 */
#include "tests/app/AppFixture.h"

#include <QCoreApplication>
#include <fstream>
#include <iterator>
#include <random>

AppFixture::AppFixture() {
  std::random_device seed;
  folder = std::filesystem::temp_directory_path() / ("trellisoria-app-" + std::to_string(seed()));
  std::filesystem::create_directories(folder);
}

AppFixture::~AppFixture() {
  // The application goes first, while the folder still exists. Objects handed to deleteLater would
  // wait for an event loop, so their deletion is forced here.
  app.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // With an error code, remove_all reports a failed removal without throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

bool AppFixture::Start(const std::vector<std::string>& arguments) {
  app = std::make_unique<CTrellisoriaApp>();
  return app->InitInstance(arguments);
}

std::vector<CTrellisoriaDoc*> AppFixture::OpenDocuments() {
  std::vector<CTrellisoriaDoc*> docs;
  for (const auto& doc : Documents().Documents()) docs.push_back(doc.get());
  return docs;
}

std::vector<std::string> AppFixture::BoxTexts() {
  std::vector<std::string> texts;
  for (const MessageBoxRequest& box : host->boxes) texts.push_back(box.text);
  return texts;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}
