// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results/ChartsForm.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class TProjectDocument;

// The chart settings' colours before the user changes any.
TDashboardColors DefaultDashboardColors();

// What the report tells beside the project itself.
struct TReportInfo {
  // The project file; its base name is the project's name in the footer.
  QString FileName;
  QDateTime Written = QDateTime::currentDateTime();
  TDashboardColors Colors = DefaultDashboardColors();
};

// Sections of the report, reported as each is drawn: Done of Total.
using TReportProgress = std::function<void(int Done, int Total)>;

// Draws the whole report on a PDF writer or a printer, A4 portrait; returns the page count.
int DrawReport(QPagedPaintDevice& Device, const TProjectDocument& Project, const TReportInfo& Info,
               const TReportProgress& Progress = {});
QByteArray ReportPdf(const TProjectDocument& Project, const TReportInfo& Info,
                     const TReportProgress& Progress = {});

// brenvoli --report IN.brenvoli OUT.pdf, without a window: the exit code (0 done, 1 refused
// input or unwritable output, 2 wrong call). Creates its own application object.
int RunReportCommand(int Argc, char** Argv);
