#include "MainForm.h"
#include "project/Colors.h"

#include <QApplication>
#include <chrono>

int main(int argc, char** argv) {
  QApplication Application(argc, argv);
  QApplication::setApplicationName("Brenvoli");
  RandomColors().Seed(static_cast<std::uint32_t>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  auto MainWindow = CreateProgramWindows();
  MainWindow->show();
  return QApplication::exec();
}
