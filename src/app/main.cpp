#include "Application.h"
#include "MainForm.h"
#include "project/Colors.h"

#include <chrono>

int main(int argc, char** argv) {
  TApplication Application(argc, argv);
  QApplication::setApplicationName("Brenvoli");
  RandomColors().Seed(static_cast<std::uint32_t>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  auto MainWindow = CreateProgramWindows();
  Application.SetMainWindow(MainWindow.get());
  MainWindow->show();
  return QApplication::exec();
}
