// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report's pages: their geometry, the drawing of plots, bars and tables, and the class
// whose sections (one file each) draw the report page by page.

#include "Report.h"
#include "curves/ScenarioPressure.h"
#include "formats/NumberText.h"
#include "results/ResultsTable.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <string>
#include <utility>
#include <vector>

class QPagedPaintDevice;
class TFunction;
class TProjectDocument;
struct TMapOptions;

namespace ReportPages {

// Page geometry in points (1/72 inch) on A4 portrait.
constexpr double PageWidth = 595.28;
constexpr double PageHeight = 841.89;
constexpr double Margin = 50;
constexpr double BodyTop = 50;
constexpr double BodyBottom = PageHeight - 62;
const QRectF Body(Margin, BodyTop, PageWidth - 2 * Margin, BodyBottom - BodyTop);

inline QString Q(const std::string& Text) {
  return QString::fromStdString(Text);
}

// Fonts sized in points of the page, whatever the device's resolution: the painter is scaled
// to points and a pixel size follows the painter.
QFont ReportFont(double Size, bool Bold = false);

// Steps of 1, 2 or 5 times a power of ten, about Count of them over the span.
double NiceStep(double Span, int Count);

QString TickText(double Value, double Step);

struct TPlotLine {
  QString Name;
  QColor Color;
  double Width = 1.5;
  std::vector<QPointF> Points;
  // Filled down to the axis' zero instead of drawn as a line.
  bool Filled = false;
  // A filled shape with a dark edge, as the window draws bars: a white or yellow one stays
  // visible on the page.
  bool Outlined = false;
  // A band: filled between Points and these, instead of drawn as a line.
  std::vector<QPointF> Lower = {};
};

// The edge of bars and of the colour swatches of legends and keys.
inline QPen SwatchEdge() {
  return QPen(QColor(40, 40, 40), 0.5);
}

struct TPlotFrame {
  QString Title;
  QString XTitle;
  QString YTitle;
  double XMin = 0, XMax = 1, YMin = 0, YMax = 1;
  // Ticks every XStep from XFirst; 0 picks round steps by itself.
  double XStep = 0;
  double XFirst = 0;
};

// The value range of the lines, with room above; a flat or empty range still shows.
void FitY(TPlotFrame& Frame, const std::vector<TPlotLine>& Lines, bool FromZero = true);

void DrawLegend(QPainter& P, const QRectF& Plot,
                const std::vector<std::pair<QString, QColor>>& Items);

// A line chart with its title, both axes with ticks, labels and titles, and a legend.
void DrawPlot(QPainter& P, const QRectF& Box, const TPlotFrame& Frame,
              const std::vector<TPlotLine>& Lines);

// One bar per alternative in its colour, numbered below.
void DrawBars(QPainter& P, const QRectF& Box, const QString& Title, const QString& Units,
              const std::vector<double>& Values, const std::vector<QColor>& Colors);

// Year Y holds its value over [Y - 0.5, Y + 0.5].
std::vector<QPointF> Steps(const std::vector<QPointF>& Values);

std::vector<QPointF> Sample(const TFunction& Curve, double From, double To, int Count = 200);
// A scenario's pressure: a curve as above, yearly values in every whole year.
std::vector<QPointF> SamplePressure(const TScenarioPressure& Pressure, double From, double To);

// A table laid out over pages: the leading columns repeat on every page of a wide table,
// the header rows on every page of a long one.
struct TTableLayout {
  int HeaderRows = 1;
  int FixedColumns = 1;
  // Columns from this one on are right-aligned numbers.
  int FirstNumberColumn = 1;
  double FontSize = 7;
  // Widest a column may be; longer texts are shortened with an ellipsis.
  double MaxColumnWidth = 150;
};

// Draws the report section by section, moving down the page and on to new pages.
class TReport {
public:
  TReport(QPagedPaintDevice& Device, const TProjectDocument& Project, const TReportInfo& Info);

  int Draw(const TReportProgress& Progress);

private:
  void BeginPainting();
  void NewPage();
  void Footer();
  // Starts a new page unless Height fits below the cursor.
  void Need(double Height);
  void Heading(const QString& Text, double Size = 14);
  void Paragraph(const QString& Text);
  void Table(const TTextTable& Cells, const TTableLayout& Layout);

  // Each scenario's pressure in its colour, the current one heavier.
  std::vector<TPlotLine> ScenarioLines() const;

  void TitlePage();
  void PressureDevelopment();
  void TippingPoints();
  void ImpactFunctions();
  void Alternative(int Index);
  void Comparison();
  void PathwaysMap(const TMapOptions& Options);
  void Robustness(const TMapOptions& Options);
  void FanChart();
  void ResultsTable();

  QPagedPaintDevice& FDevice;
  const TProjectDocument& FProject;
  const TReportInfo& FInfo;
  QString FName;
  QPainter FPainter;
  int FPage = 0;
  double FY = BodyTop;
};

} // namespace ReportPages
