// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"
#include "MainForm.h"
#include "formats/Colors.h"
#include "formats/SafeFile.h"
#include "report/Report.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSettings>
#include <chrono>
#include <string_view>

int main(int argc, char** argv) {
  // Before any thread exists.
  FileCreationMask();
  // The report without a window; before any application object, which it makes itself.
  if (argc >= 2 && std::string_view(argv[1]) == "--report")
    return RunReportCommand(argc, argv);
  TApplication Application(argc, argv);
  // The organisation and application names are set before the QSettings made at RememberIn, since
  // a QSettings built without arguments takes its storage place from these two names.
  QApplication::setOrganizationName("Brenvoli");
  QApplication::setApplicationName("Brenvoli");
  QApplication::setApplicationVersion(BRENVOLI_VERSION);
  QCommandLineParser Parser;
  Parser.setApplicationDescription("Decision support for climate-adaptation planning.");
  Parser.addHelpOption();
  Parser.addVersionOption();
  Parser.addPositionalArgument("file", "A Brenvoli project (.brenvoli) to open.", "[file]");
  // process() itself answers --help and --version and ends the program, and it also ends it on an
  // option it does not know.
  Parser.process(Application);
  // Two or more files are a wrong call: showHelp(2) prints the help and exits with code 2, so the
  // lines below see at most one file.
  if (Parser.positionalArguments().size() > 1)
    Parser.showHelp(2);

  // The clock's tick count keeps only its low 32 bits in the cast, which is enough to give each
  // run different colours.
  RandomColors().Seed(
      static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  auto MainWindow = CreateProgramWindows();
  Application.SetMainWindow(MainWindow.get());
  MainWindow->RememberIn(new QSettings);
  MainWindow->show();
  // value(0) yields an empty string when no file was named on the command line.
  MainWindow->StartProgram(Parser.positionalArguments().value(0));
  return QApplication::exec();
}
