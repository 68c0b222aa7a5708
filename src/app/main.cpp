#include "Application.h"
#include "MainForm.h"
#include "project/Colors.h"
#include "report/Report.h"

#include <chrono>
#include <string_view>

int main(int argc, char** argv) {
  // The report without a window; before any application object, which it makes itself.
  if (argc >= 2 && std::string_view(argv[1]) == "--report")
    return RunReportCommand(argc, argv);
  TApplication Application(argc, argv);
  QApplication::setApplicationName("Brenvoli");
  RandomColors().Seed(static_cast<std::uint32_t>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  auto MainWindow = CreateProgramWindows();
  Application.SetMainWindow(MainWindow.get());
  MainWindow->show();
  return QApplication::exec();
}
