// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTestSupport.h"
#include "app/MainForm.h"
#include "project/ProjectDocument.h"
#include "report/Report.h"
#include "report/ReportPages.h"
#include "results/Robustness.h"
#include "widgets/FileChoice.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// ExitCode stays -1 when the process timed out or did not end normally, so it can never match an
// expected code such as 0, 1 or 2.
struct TRun {
  int ExitCode = -1;
  QString Error;
};

// Waits up to 60 s. On a timeout it returns a default TRun (ExitCode -1, empty Error). Otherwise
// it returns the exit code, or -1 after a crash, together with all of stderr decoded as UTF-8.
// Stdout is never read.
TRun Run(const QString& Program, const QStringList& Arguments,
         const QProcessEnvironment& Environment = QProcessEnvironment::systemEnvironment()) {
  QProcess Process;
  Process.setProcessEnvironment(Environment);
  Process.start(Program, Arguments);
  if (!Process.waitForFinished(60000))
    return {};
  return {Process.exitStatus() == QProcess::NormalExit ? Process.exitCode() : -1,
          QString::fromUtf8(Process.readAllStandardError())};
}

// The text of one page of a PDF, or of all with Page 0.
QString PdfText(const QString& FileName, int Page = 0) {
  // "-layout" keeps each table row's cells on one text line; the row patterns in
  // RobustnessOnlyWithAnEnsemble depend on that.
  QStringList Arguments{"-layout"};
  // Setting first and last page to the same number limits output to that page, e.g. Page 3 gives
  // "-f 3 -l 3"; Page 0 reads the whole file.
  if (Page > 0)
    Arguments << "-f" << QString::number(Page) << "-l" << QString::number(Page);
  QProcess Process;
  // "-" as the output name makes pdftotext write to stdout, which is read below.
  Process.start("pdftotext", Arguments << FileName << "-");
  Process.waitForFinished(60000);
  return QString::fromUtf8(Process.readAllStandardOutput());
}

int PdfPages(const QString& FileName) {
  QProcess Process;
  Process.start("pdfinfo", {FileName});
  Process.waitForFinished(60000);
  const QString Info = QString::fromUtf8(Process.readAllStandardOutput());
  // Takes the number from pdfinfo's "Pages:" line. If there is no such line, for example for a
  // missing file, it returns -1, which never equals a real page count.
  const QRegularExpressionMatch Match = QRegularExpression("Pages:\\s+(\\d+)").match(Info);
  return Match.hasMatch() ? Match.captured(1).toInt() : -1;
}

// Without a display, as on a server.
QProcessEnvironment Headless() {
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  // With all three removed the program has no display to reach, so the report must be produced
  // headless.
  Environment.remove("DISPLAY");
  Environment.remove("WAYLAND_DISPLAY");
  Environment.remove("QT_QPA_PLATFORM");
  return Environment;
}

} // namespace

class TReportTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void HeadlessReportOfTheRiverExample();
  void HeadlessRefusals_data();
  void HeadlessRefusals();
  void ReportCommandWritesThePdf();
  void PrinterGetsTheSamePages();
  void RobustnessOnlyWithAnEnsemble();
  void LightBarsAndSwatchesKeepAnEdge();
  void DialogsStartInTheProjectsFolderElseTheLastOne();
};

// Failing here stops the whole class with one clear message, instead of every text check failing
// on empty output.
void TReportTest::initTestCase() {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty())
    QFAIL("pdftotext (poppler-utils) is needed to read the report's text");
}

// Runs the real program with no display and reads the PDF back through pdftotext, so it checks
// what a reader of the file would see, page by page.
void TReportTest::HeadlessReportOfTheRiverExample() {
  QTemporaryDir Dir;
  const QString Out = Dir.filePath("river.pdf");
  // The command form is "--report <project> <pdf>".
  const TRun Result =
      Run(BRENVOLI_PROGRAM, {"--report", BRENVOLI_EXAMPLES_DIR "/river.brenvoli", Out}, Headless());
  QCOMPARE(Result.ExitCode, 0);
  // A successful report writes nothing at all to stderr.
  QCOMPARE(Result.Error, QString());

  // Title page; pressure development with both impact functions; one page per alternative;
  // the comparison by year, running on with the pathways map; the results table.
  const QStringList Alternatives{"Dike raising", "Room for the river", "Adaptive mix"};
  // Entry i lists texts expected on page i+1, and the list's size is also the expected page count,
  // so a new report page needs a new entry here.
  const QList<QStringList> Pages = {
      {"Adaptation report", "River discharge", "[m3/s]", "2020 .. 2100", "[MEuro]",
       "river.brenvoli"},
      {"Pressure development", "Impact functions", "Impact on population", "Impact on assets"},
      {"Alternative: Dike raising", "Existing dikes", "Costs", "Impact", "System performance"},
      {"Alternative: Room for the river", "System performance"},
      {"Alternative: Adaptive mix", "System performance"},
      {"Comparison by year: 2100", "Coping Capacity", "Cumulative costs"},
      {"Impact on assets", "Adaptation pathways map", "Tipping point"},
      {"Results of the alternatives", "2020", "2030", "2090", "2100", "Asset Impact [actual]"},
  };
  QCOMPARE(PdfPages(Out), Pages.size());
  // Pages are numbered from 1, as pdftotext's -f/-l expect; the list is indexed with Page - 1.
  for (int Page = 1; Page <= Pages.size(); ++Page) {
    const QString Text = PdfText(Out, Page);
    for (const QString& Expected : Pages[Page - 1])
      QVERIFY2(Text.contains(Expected), qPrintable(QString("page %1: %2").arg(Page).arg(Expected)));
    // The footer: the project's name and the page number.
    QVERIFY(Text.contains("river"));
    // For example, page 3 must carry "Page 3".
    QVERIFY2(Text.contains(QString("Page %1").arg(Page)), qPrintable(QString::number(Page)));
  }
  // Every alternative in the comparison and in the results table.
  for (const QString& Name : Alternatives) {
    // Page 6 is the comparison by year and page 8 the results table, following the list above.
    QVERIFY(PdfText(Out, 6).contains(Name));
    QVERIFY(PdfText(Out, 8).contains(Name));
  }
}

void TReportTest::HeadlessRefusals_data() {
  // Each row holds arguments with an OUTDIR placeholder, the expected exit code (1 for bad files,
  // 2 for a wrong argument count) and a fragment of the message.
  QTest::addColumn<QStringList>("Arguments");
  QTest::addColumn<int>("ExitCode");
  QTest::addColumn<QString>("Message");
  const QString River = BRENVOLI_EXAMPLES_DIR "/river.brenvoli";
  QTest::newRow("missing input") << QStringList{"--report", "OUTDIR/none.brenvoli", "OUTDIR/a.pdf"}
                                 << 1 << "none.brenvoli";
  QTest::newRow("input is a folder")
      << QStringList{"--report", "OUTDIR", "OUTDIR/a.pdf"} << 1 << "directory";
  QTest::newRow("output in a missing folder")
      << QStringList{"--report", River, "OUTDIR/no/such/a.pdf"} << 1 << "a.pdf";
  QTest::newRow("no output") << QStringList{"--report", River} << 2 << "usage";
  QTest::newRow("one too many") << QStringList{"--report", River, "OUTDIR/a.pdf", "x"} << 2
                                << "usage";
}

void TReportTest::HeadlessRefusals() {
  QFETCH(QStringList, Arguments);
  QFETCH(int, ExitCode);
  QFETCH(QString, Message);
  QTemporaryDir Dir;
  // OUTDIR becomes a fresh temporary folder, so "OUTDIR/a.pdf" turns into "<tmp>/a.pdf".
  Arguments.replaceInStrings("OUTDIR", Dir.path());
  const TRun Result = Run(BRENVOLI_PROGRAM, Arguments, Headless());
  QCOMPARE(Result.ExitCode, ExitCode);
  // Exactly one newline: a refusal is a single line of text.
  QCOMPARE(Result.Error.count('\n'), 1);
  QVERIFY2(Result.Error.contains(Message), qPrintable(Result.Error));
  // The refusal must not have created a.pdf in the temporary folder.
  QVERIFY(!QFile::exists(Dir.filePath("a.pdf")));
}

void TReportTest::ReportCommandWritesThePdf() {
  // The window is shown and exposed before its actions and dialogs are used.
  auto Window = CreateProgramWindows();
  Window->show();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  // The actions are found by object name, so renaming them in the form breaks these lookups.
  auto* Report = Window->findChild<QAction*>("ReportAction");
  auto* Print = Window->findChild<QAction*>("PrintAction");
  QVERIFY(Report && Print);
  auto* FileMenu = Window->findChild<QMenu*>("FileMenu");
  QVERIFY(FileMenu);
  QVERIFY(FileMenu->actions().contains(Report) && FileMenu->actions().contains(Print));
  // Not while the start page shows.
  QVERIFY(!Report->isEnabled() && !Print->isEnabled());

  QVERIFY(Window->ReadProjectFile(BRENVOLI_EXAMPLES_DIR "/urban.brenvoli"));
  // The test switches PageControl2 to the project page itself before it expects the commands to be
  // enabled.
  Window->findChild<QStackedWidget*>("PageControl2")
      ->setCurrentWidget(Window->findChild<QWidget*>("ProjectPage"));
  QVERIFY(Report->isEnabled() && Print->isEnabled());

  QTemporaryDir Dir;
  const QString Out = Dir.filePath("urban.pdf");
  // The dialog starts in the project's folder.
  QString StartedIn;
  // Answers false for any dialog that is not a QFileDialog. For the file dialog it records the
  // folder it opened in, accepts Out and answers true.
  TModalScript Script({[&](QWidget* Dialog) {
    auto* Files = qobject_cast<QFileDialog*>(Dialog);
    if (!Files)
      return false;
    StartedIn = Files->directory().absolutePath();
    AcceptFile(Files, Out);
    return true;
  }});
  Report->trigger();
  QVERIFY(Script.Finish());
  QCOMPARE(StartedIn, QFileInfo(BRENVOLI_EXAMPLES_DIR "/urban.brenvoli").absolutePath());
  // The status bar says where it went, with a link that opens it.
  QCoreApplication::processEvents();
  const auto* Written = Window->statusBar()->findChild<QLabel*>("StatusNoteLabel");
  QVERIFY(Written);
  QVERIFY(Written->isVisible());
  // The link target is the file URL fully encoded, so a space in the temporary path appears as
  // %20.
  QVERIFY(Written->text().contains(QUrl::fromLocalFile(Out).toString(QUrl::FullyEncoded)));
  QVERIFY(Written->text().contains(">urban.pdf</a>"));
  QFile File(Out);
  QVERIFY(File.open(QIODevice::ReadOnly));
  // "%PDF" is the header every PDF file starts with.
  QVERIFY(File.readAll().startsWith("%PDF"));
  const QString Text = PdfText(Out);
  for (const char* Expected :
       {"Bigger sewers", "Green-blue city", "2025", "2100", "urban.brenvoli"})
    QVERIFY2(Text.contains(Expected), Expected);
}

void TReportTest::PrinterGetsTheSamePages() {
  // Uses the library directly, with no window; on failure ReadProjectFile fills Error.
  TFileError Error;
  const auto Project =
      ReadProjectFile(TProjectDocument(), BRENVOLI_EXAMPLES_DIR "/river.brenvoli", Error);
  QVERIFY(Project);
  TReportInfo Info;
  Info.FileName = "river.brenvoli";
  QTemporaryDir Dir;
  const QString ToFile = Dir.filePath("file.pdf");
  QFile File(ToFile);
  QVERIFY(File.open(QIODevice::WriteOnly));
  // ReportPdf's bytes are written unchanged and serve as the reference copy.
  File.write(ReportPdf(*Project, Info));
  File.close();
  // A printer at another resolution than the PDF writer's, drawn by the same code.
  QPrinter Printer(QPrinter::HighResolution);
  Printer.setOutputFormat(QPrinter::PdfFormat);
  const QString ToPrinter = Dir.filePath("printer.pdf");
  Printer.setOutputFileName(ToPrinter);
  QList<int> Progress;
  // Called once per drawn page with the pages done and the total; Total must be 9 on each call.
  const int Pages = DrawReport(Printer, *Project, Info, [&](int Done, int Total) {
    Progress << Done;
    QCOMPARE(Total, 9);
  });
  QCOMPARE(Pages, PdfPages(ToFile));
  QCOMPARE(PdfPages(ToPrinter), Pages);
  // Done must run 1 to 9 in order, each value exactly once.
  QCOMPARE(Progress, QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9}));
  for (int Page = 1; Page <= Pages; ++Page)
    QCOMPARE(PdfText(ToPrinter, Page).simplified(), PdfText(ToFile, Page).simplified());
}

// With an ensemble a section after the tipping points holds the fan chart, the robustness
// table and the map with its tipping ranges; a project without one has none of it.
void TReportTest::RobustnessOnlyWithAnEnsemble() {
  QTemporaryDir Dir;
  // false comes first, so the plain "river" project is checked before "river-ensemble", with the
  // same reading steps.
  for (const bool WithEnsemble : {false, true}) {
    const QString Name = WithEnsemble ? "river-ensemble" : "river";
    TFileError Error;
    const auto Project = ReadProjectFile(
        TProjectDocument(), (BRENVOLI_EXAMPLES_DIR "/" + Name + ".brenvoli").toStdString(), Error);
    QVERIFY(Project);
    TReportInfo Info;
    Info.FileName = Name + ".brenvoli";
    const QString Out = Dir.filePath(Name + ".pdf");
    QFile File(Out);
    QVERIFY(File.open(QIODevice::WriteOnly));
    File.write(ReportPdf(*Project, Info));
    File.close();
    const QString Text = PdfText(Out);
    // Both projects have exactly one pathways map.
    QCOMPARE(Text.count("Adaptation pathways map"), 1);
    if (!WithEnsemble) {
      for (const char* Absent : {"Robustness over", "futures", "Tipping P10", "tipping range"})
        QVERIFY2(!Text.contains(Absent), Absent);
      // Without an ensemble there is no section to locate.
      continue;
    }
    // Its own page, the fan chart named as on the tab, the map after the table.
    int Page = 1;
    // Finds the first page holding the section title. If none has it, Page ends one past the last
    // page.
    while (Page <= PdfPages(Out) && !PdfText(Out, Page).contains("Robustness over 500 futures"))
      ++Page;
    const QString Section = PdfText(Out, Page);
    QVERIFY(Section.trimmed().startsWith("Robustness over 500 futures"));
    // The page just before the section holds the tipping points, so the section follows them.
    QVERIFY(PdfText(Out, Page - 1).contains("Tipping points"));
    for (const char* Expected : {"Discharge futures: 500 futures", "10 to 90 %", "Median",
                                 "High discharge", "tipping range over 500 futures (P10"})
      QVERIFY2(Section.contains(Expected), Expected);
    // Each alternative's figures in one line, as the command writes them, above the map.
    const auto Rows = RobustnessTextTable(*Project, ComputeRobustness(*Project));
    const QStringList Lines = Section.split('\n');
    // Map points at the first line holding the map title. Each row must occur before it, that is
    // above the map; if there is no such line, Map is end() and every line is searched.
    const auto Map = std::find_if(Lines.begin(), Lines.end(), [](const QString& Line) {
      return Line.contains("Adaptation pathways map");
    });
    for (std::size_t R = 1; R < Rows.size(); ++R) {
      QStringList Cells;
      for (const std::string& Cell : Rows[R])
        Cells << QRegularExpression::escape(QString::fromStdString(Cell));
      const QRegularExpression Row(Cells.join("\\s+"));
      QVERIFY2(std::any_of(Lines.begin(), Map,
                           [&](const QString& Line) { return Row.match(Line).hasMatch(); }),
               qPrintable(Cells.join(' ')));
    }
  }
}

// White and yellow bars, as the fifth and later alternatives may be, show on the white page:
// every bar has a dark edge (as every swatch of the legends and keys does).
void TReportTest::LightBarsAndSwatchesKeepAnEdge() {
  // Antialiasing is off, so edges are solid pixels rather than blended greys.
  QImage Page(400, 300, QImage::Format_RGB32);
  Page.fill(Qt::white);
  QPainter P(&Page);
  P.setRenderHint(QPainter::Antialiasing, false);
  // Two bars of equal value 10, filled white and yellow, both light on a white page.
  ReportPages::DrawBars(P, QRectF(0, 0, 400, 300), "Cost", "[-]", {10, 10},
                        {Qt::white, Qt::yellow});
  P.end();
  // The darkest pixel along a row through a bar's middle, outside the axes' own lines.
  auto DarkEdgesAcross = [&](int Y, int From, int To) {
    int Edges = 0;
    for (int X = From; X < To; ++X)
      Edges += qGray(Page.pixel(X, Y)) < 200;
    return Edges;
  };
  // Two bars, each with a left and a right edge, in the plot's middle band of height.
  int Best = 0;
  // Samples rows 150 to 240 and columns 50 to 379, away from the axes' lines. The best row is
  // kept, so one row crossing both bars is enough: at least 4 dark pixels means a left and a right
  // edge for each bar.
  for (int Y = 150; Y < 250; Y += 10)
    Best = std::max(Best, DarkEdgesAcross(Y, 50, 380));
  QVERIFY2(Best >= 4, qPrintable(QString::number(Best)));
}

void TReportTest::DialogsStartInTheProjectsFolderElseTheLastOne() {
  QTemporaryDir Dir;
  // Creates the two folders the start folder can point to.
  QDir(Dir.path()).mkpath("last");
  QDir(Dir.path()).mkpath("project");
  {
    QSettings Settings(Dir.filePath("settings.ini"), QSettings::IniFormat);
    // Detached again at the end of the block, before Settings is destroyed at the closing brace.
    FileChoice::UseSettings(&Settings);
    FileChoice::SetProjectFile({});
    FileChoice::Remember(Dir.filePath("last/table.csv"));
    QCOMPARE(FileChoice::StartFolder(), Dir.filePath("last"));
    FileChoice::SetProjectFile(Dir.filePath("project/a.brenvoli"));
    // A project file takes precedence: project/a.brenvoli gives project.
    QCOMPARE(FileChoice::StartFolder(), Dir.filePath("project"));
    FileChoice::UseSettings(nullptr);
  }
  // The next run starts where the last one chose a file.
  QSettings Again(Dir.filePath("settings.ini"), QSettings::IniFormat);
  // Project file and remembered file are cleared before Again is attached, so the answer can only
  // come from what the block above stored in settings.ini.
  FileChoice::SetProjectFile({});
  FileChoice::Remember({});
  FileChoice::UseSettings(&Again);
  QCOMPARE(FileChoice::StartFolder(), Dir.filePath("last"));
  FileChoice::UseSettings(nullptr);
}

QTEST_MAIN(TReportTest)
#include "Report_test.moc"
