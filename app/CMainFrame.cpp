#include "app/CMainFrame.h"

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle("Trellisoria");
  resize(1024, 768);
}
