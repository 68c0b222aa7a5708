// SPDX-License-Identifier: GPL-3.0-or-later
#include "Report.h"

#include "curves/CurveChartView.h"
#include "pathways/PathwaysMap.h"
#include "pathways/PathwaysMapView.h"
#include "project/NumberText.h"
#include "project/ProjectDocument.h"
#include "results/ChartsColorForm.h"
#include "results/ResultsTable.h"
#include "results/Tipping.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

TDashboardColors DefaultDashboardColors() {
  using D = TChartsColorForm;
  return {D::DefaultColorYearlyCosts,       D::DefaultColorCummulativeCost,
          D::DefaultColorPopulationImpact,  D::DefaultColorAssetsImpact,
          D::DefaultColorPressure,          D::DefaultColorSufficientSystemCapacity,
          D::DefaultColorInsufficientSystemCapacity};
}

namespace {

// Page geometry in points (1/72 inch) on A4 portrait.
constexpr double PageWidth = 595.28;
constexpr double PageHeight = 841.89;
constexpr double Margin = 50;
constexpr double BodyTop = 50;
constexpr double BodyBottom = PageHeight - 62;
const QRectF Body(Margin, BodyTop, PageWidth - 2 * Margin, BodyBottom - BodyTop);

QString Q(const std::string& Text) { return QString::fromStdString(Text); }

// Fonts sized in points of the page, whatever the device's resolution: the painter is scaled
// to points and a pixel size follows the painter.
QFont ReportFont(double Size, bool Bold = false) {
  QFont Font("DejaVu Sans");
  Font.setStyleHint(QFont::SansSerif);
  Font.setPixelSize(std::max(1, static_cast<int>(std::lround(Size))));
  Font.setBold(Bold);
  return Font;
}

// Steps of 1, 2 or 5 times a power of ten, about Count of them over the span.
double NiceStep(double Span, int Count) {
  if (!(Span > 0) || !std::isfinite(Span))
    return 1;
  const double Raw = Span / std::max(1, Count);
  const double Power = std::pow(10.0, std::floor(std::log10(Raw)));
  for (const double Factor : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (Raw <= Factor * Power)
      return Factor * Power;
  return 10 * Power;
}

QString TickText(double Value, double Step) {
  const int Decimals = Step >= 1 ? 0 : std::min(6, static_cast<int>(std::ceil(-std::log10(Step))));
  if (std::fabs(Value) < Step * 1e-9)
    Value = 0;
  return QString::number(Value, 'f', Decimals);
}

struct TPlotLine {
  QString Name;
  QColor Color;
  double Width = 1.5;
  std::vector<QPointF> Points;
  // Filled down to the axis' zero instead of drawn as a line.
  bool Filled = false;
};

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
void FitY(TPlotFrame& Frame, const std::vector<TPlotLine>& Lines, bool FromZero = true) {
  double Low = FromZero ? 0 : INFINITY, High = FromZero ? 0 : -INFINITY;
  for (const TPlotLine& Line : Lines)
    for (const QPointF& P : Line.Points)
      if (std::isfinite(P.y())) {
        Low = std::min(Low, P.y());
        High = std::max(High, P.y());
      }
  if (!std::isfinite(Low) || !std::isfinite(High)) {
    Low = 0;
    High = 1;
  }
  if (High - Low < 1e-9)
    High = Low + (std::fabs(Low) > 0 ? std::fabs(Low) * 0.1 : 1);
  Frame.YMin = Low;
  Frame.YMax = High + (High - Low) * 0.08;
}

void DrawLegend(QPainter& P, const QRectF& Plot, const std::vector<std::pair<QString, QColor>>& Items) {
  if (Items.empty())
    return;
  P.setFont(ReportFont(7));
  const QFontMetricsF M = P.fontMetrics();
  double Width = 0;
  for (const auto& Item : Items)
    Width = std::max(Width, M.horizontalAdvance(Item.first));
  const double Row = M.height() + 1;
  const QRectF Box(Plot.left() + 6, Plot.top() + 6, Width + 26, Row * static_cast<double>(Items.size()) + 6);
  P.setPen(QPen(QColor(170, 170, 170), 0.5));
  P.setBrush(QColor(255, 255, 255, 220));
  P.drawRect(Box);
  double Y = Box.top() + 3;
  for (const auto& [Name, Color] : Items) {
    P.setPen(Qt::NoPen);
    P.setBrush(Color);
    P.drawRect(QRectF(Box.left() + 4, Y + Row / 2 - 3, 12, 6));
    P.setPen(Qt::black);
    P.drawText(QRectF(Box.left() + 20, Y, Width + 4, Row), Qt::AlignLeft | Qt::AlignVCenter, Name);
    Y += Row;
  }
}

// A line chart with its title, both axes with ticks, labels and titles, and a legend.
void DrawPlot(QPainter& P, const QRectF& Box, const TPlotFrame& Frame,
              const std::vector<TPlotLine>& Lines) {
  P.save();
  P.setRenderHint(QPainter::Antialiasing);
  const QFont Title = ReportFont(9, true);
  const QFont Small = ReportFont(7);
  const double TitleHeight = QFontMetricsF(Title).height() + 4;
  P.setFont(Small);
  const QFontMetricsF M = P.fontMetrics();
  const double YStep = NiceStep(Frame.YMax - Frame.YMin, 6);
  const double XStep = Frame.XStep > 0 ? Frame.XStep : NiceStep(Frame.XMax - Frame.XMin, 9);
  const double XFirst = Frame.XStep > 0 ? Frame.XFirst : std::ceil(Frame.XMin / XStep) * XStep;
  double LabelWidth = 0;
  for (double V = std::ceil(Frame.YMin / YStep) * YStep; V <= Frame.YMax + YStep * 1e-9; V += YStep)
    LabelWidth = std::max(LabelWidth, M.horizontalAdvance(TickText(V, YStep)));
  const QRectF Plot(Box.left() + M.height() + 4 + LabelWidth + 4, Box.top() + TitleHeight,
                    0, 0);
  QRectF Area = Plot;
  Area.setRight(Box.right() - 8);
  Area.setBottom(Box.bottom() - 2 * M.height() - 6);

  P.setFont(Title);
  P.setPen(Qt::black);
  P.drawText(QRectF(Box.left(), Box.top(), Box.width(), TitleHeight), Qt::AlignCenter, Frame.Title);
  P.setFont(Small);

  auto XAt = [&](double X) {
    return Area.left() + (X - Frame.XMin) / (Frame.XMax - Frame.XMin) * Area.width();
  };
  auto YAt = [&](double Y) {
    return Area.bottom() - (Y - Frame.YMin) / (Frame.YMax - Frame.YMin) * Area.height();
  };

  // Grid, ticks and labels.
  const QPen Grid(QColor(220, 220, 220), 0.5);
  for (double V = std::ceil(Frame.YMin / YStep) * YStep; V <= Frame.YMax + YStep * 1e-9; V += YStep) {
    const double Y = YAt(V);
    P.setPen(Grid);
    P.drawLine(QPointF(Area.left(), Y), QPointF(Area.right(), Y));
    P.setPen(Qt::black);
    P.drawText(QRectF(Area.left() - LabelWidth - 6, Y - M.height() / 2, LabelWidth + 2, M.height()),
               Qt::AlignRight | Qt::AlignVCenter, TickText(V, YStep));
  }
  for (double V = XFirst; V <= Frame.XMax + XStep * 1e-9; V += XStep) {
    const double X = XAt(V);
    P.setPen(Grid);
    P.drawLine(QPointF(X, Area.top()), QPointF(X, Area.bottom()));
    P.setPen(Qt::black);
    P.drawLine(QPointF(X, Area.bottom()), QPointF(X, Area.bottom() + 3));
    P.drawText(QRectF(X - 30, Area.bottom() + 3, 60, M.height()), Qt::AlignHCenter | Qt::AlignTop,
               TickText(V, XStep));
  }
  P.drawText(QRectF(Area.left(), Area.bottom() + 4 + M.height(), Area.width(), M.height()),
             Qt::AlignCenter, Frame.XTitle);
  P.save();
  P.translate(Box.left(), Area.center().y());
  P.rotate(-90);
  P.drawText(QRectF(-Area.height() / 2, 0, Area.height(), M.height()), Qt::AlignCenter,
             Frame.YTitle);
  P.restore();

  // The lines, kept inside the plot.
  P.save();
  P.setClipRect(Area);
  std::vector<std::pair<QString, QColor>> Legend;
  for (const TPlotLine& Line : Lines) {
    if (!Line.Name.isEmpty())
      Legend.emplace_back(Line.Name, Line.Color);
    QPolygonF Part;
    auto Flush = [&] {
      if (Part.size() >= 2 || (Line.Filled && !Part.isEmpty())) {
        if (Line.Filled) {
          const double Zero = YAt(std::clamp(0.0, Frame.YMin, Frame.YMax));
          QPolygonF Shape = Part;
          Shape.append(QPointF(Part.back().x(), Zero));
          Shape.append(QPointF(Part.front().x(), Zero));
          P.setPen(Qt::NoPen);
          P.setBrush(Line.Color);
          P.drawPolygon(Shape);
        } else {
          P.setPen(QPen(Line.Color, Line.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
          P.setBrush(Qt::NoBrush);
          P.drawPolyline(Part);
        }
      }
      Part.clear();
    };
    for (const QPointF& Point : Line.Points) {
      if (!std::isfinite(Point.x()) || !std::isfinite(Point.y())) {
        Flush();
        continue;
      }
      Part.append(QPointF(XAt(Point.x()), YAt(Point.y())));
    }
    Flush();
  }
  P.restore();
  P.setPen(QPen(Qt::black, 0.8));
  P.setBrush(Qt::NoBrush);
  P.drawRect(Area);
  DrawLegend(P, Area, Legend);
  P.restore();
}

// One bar per alternative in its colour, numbered below.
void DrawBars(QPainter& P, const QRectF& Box, const QString& Title, const QString& Units,
              const std::vector<double>& Values, const std::vector<QColor>& Colors) {
  TPlotFrame Frame;
  Frame.Title = Title;
  Frame.YTitle = Units;
  Frame.XTitle = "Alternative";
  Frame.XMin = 0.4;
  Frame.XMax = static_cast<double>(Values.size()) + 0.6;
  Frame.XStep = std::max(1.0, NiceStep(static_cast<double>(Values.size()), 8));
  Frame.XFirst = 1;
  TPlotLine Range;
  for (double V : Values)
    Range.Points.emplace_back(0, V);
  FitY(Frame, {Range});
  std::vector<TPlotLine> Bars;
  for (std::size_t I = 0; I < Values.size(); ++I) {
    const double X = static_cast<double>(I) + 1;
    TPlotLine Bar;
    Bar.Color = Colors[I];
    Bar.Filled = true;
    Bar.Points = {{X - 0.35, Values[I]}, {X + 0.35, Values[I]}};
    Bars.push_back(std::move(Bar));
  }
  DrawPlot(P, Box, Frame, Bars);
}

// Year Y holds its value over [Y - 0.5, Y + 0.5].
std::vector<QPointF> Steps(const std::vector<QPointF>& Values) {
  std::vector<QPointF> Result;
  for (const QPointF& V : Values) {
    Result.emplace_back(V.x() - 0.5, V.y());
    Result.emplace_back(V.x() + 0.5, V.y());
  }
  return Result;
}

std::vector<QPointF> Sample(const TFunction& Curve, double From, double To, int Count = 200) {
  std::vector<QPointF> Points;
  for (int I = 0; I <= Count; ++I) {
    const double X = From + (To - From) * I / Count;
    Points.emplace_back(X, Curve.CalculateYValue(X));
  }
  return Points;
}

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

class TReport {
public:
  TReport(QPagedPaintDevice& Device, const TProjectDocument& Project, const TReportInfo& Info)
      : FDevice(Device), FProject(Project), FInfo(Info) {
    const QFileInfo File(Info.FileName);
    FName = Info.FileName.isEmpty() ? QString("Untitled") : File.completeBaseName();
  }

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

  void TitlePage();
  void PressureDevelopment();
  void TippingPoints();
  void ImpactFunctions();
  void Alternative(int Index);
  void Comparison();
  void PathwaysMap();
  void ResultsTable();

  QPagedPaintDevice& FDevice;
  const TProjectDocument& FProject;
  const TReportInfo& FInfo;
  QString FName;
  QPainter FPainter;
  int FPage = 0;
  double FY = BodyTop;
};

void TReport::BeginPainting() {
  FDevice.setPageSize(QPageSize(QPageSize::A4));
  FDevice.setPageOrientation(QPageLayout::Portrait);
  FDevice.setPageMargins(QMarginsF(0, 0, 0, 0));
  FPainter.begin(&FDevice);
  FPage = 1;
  FY = BodyTop;
}

void TReport::NewPage() {
  Footer();
  FDevice.newPage();
  ++FPage;
  FY = BodyTop;
}

void TReport::Footer() {
  FPainter.save();
  // Points on every device: a printer's resolution differs from the PDF writer's.
  const double Scale = FDevice.width() / PageWidth;
  FPainter.resetTransform();
  FPainter.scale(Scale, Scale);
  FPainter.setFont(ReportFont(8));
  FPainter.setPen(QColor(90, 90, 90));
  const double Y = PageHeight - 44;
  FPainter.drawLine(QPointF(Margin, Y), QPointF(PageWidth - Margin, Y));
  const QRectF Line(Margin, Y + 4, PageWidth - 2 * Margin, 14);
  FPainter.drawText(Line, Qt::AlignLeft | Qt::AlignVCenter, FName);
  FPainter.drawText(Line, Qt::AlignRight | Qt::AlignVCenter, QString("Page %1").arg(FPage));
  FPainter.restore();
}

void TReport::Need(double Height) {
  if (FY + Height > BodyBottom && FY > BodyTop)
    NewPage();
}

void TReport::Heading(const QString& Text, double Size) {
  FPainter.setFont(ReportFont(Size, true));
  const double Height = FPainter.fontMetrics().height();
  Need(Height + 60);
  FPainter.setPen(Qt::black);
  FPainter.drawText(QRectF(Margin, FY, Body.width(), Height), Qt::AlignLeft | Qt::AlignVCenter,
                    FPainter.fontMetrics().elidedText(Text, Qt::ElideRight, static_cast<int>(Body.width())));
  FY += Height + 8;
}

void TReport::Paragraph(const QString& Text) {
  FPainter.setFont(ReportFont(9));
  const QRectF Bounds = FPainter.boundingRect(QRectF(Margin, 0, Body.width(), 10000),
                                              Qt::TextWordWrap, Text);
  Need(Bounds.height());
  FPainter.setPen(Qt::black);
  FPainter.drawText(QRectF(Margin, FY, Body.width(), Bounds.height()), Qt::TextWordWrap, Text);
  FY += Bounds.height() + 6;
}

void TReport::Table(const TTextTable& Cells, const TTableLayout& Layout) {
  if (Cells.empty())
    return;
  const QFont Plain = ReportFont(Layout.FontSize);
  const QFont Bold = ReportFont(Layout.FontSize, true);
  FPainter.setFont(Plain);
  const QFontMetricsF M = FPainter.fontMetrics();
  const QFontMetricsF B = [&] {
    FPainter.setFont(Bold);
    return FPainter.fontMetrics();
  }();
  std::size_t Columns = 0;
  for (const auto& Row : Cells)
    Columns = std::max(Columns, Row.size());
  auto Cell = [&](std::size_t Row, std::size_t Column) {
    return Column < Cells[Row].size() ? Q(Cells[Row][Column]) : QString();
  };
  const double Pad = 3;
  std::vector<double> Width(Columns, 0);
  const auto HeaderRows = static_cast<std::size_t>(Layout.HeaderRows);
  for (std::size_t R = 0; R < Cells.size(); ++R)
    for (std::size_t C = 0; C < Columns; ++C) {
      const QFontMetricsF& Metrics = R < HeaderRows ? B : M;
      double W = 0;
      for (const QString& Part : Cell(R, C).split('\n'))
        W = std::max(W, Metrics.horizontalAdvance(Part));
      Width[C] = std::min(Layout.MaxColumnWidth, std::max(Width[C], W + 2 * Pad));
    }
  double HeaderHeight = 0;
  for (std::size_t R = 0; R < std::min(HeaderRows, Cells.size()); ++R) {
    int Lines = 1;
    for (std::size_t C = 0; C < Columns; ++C)
      Lines = std::max(Lines, static_cast<int>(Cell(R, C).count('\n')) + 1);
    HeaderHeight += Lines * B.height() + 2 * Pad;
  }
  const double RowHeight = M.height() + 2 * Pad;
  const auto Fixed = std::min(static_cast<std::size_t>(Layout.FixedColumns), Columns);
  double FixedWidth = 0;
  for (std::size_t C = 0; C < Fixed; ++C)
    FixedWidth += Width[C];
  // Groups of the other columns, each as many as the page's width takes.
  std::vector<std::pair<std::size_t, std::size_t>> Groups;
  for (std::size_t C = Fixed; C < Columns;) {
    std::size_t End = C;
    double W = FixedWidth;
    while (End < Columns && (End == C || W + Width[End] <= Body.width()))
      W += Width[End++];
    Groups.emplace_back(C, End);
    C = End;
  }
  if (Groups.empty())
    Groups.emplace_back(Columns, Columns);

  auto DrawRow = [&](std::size_t R, const std::vector<std::size_t>& Shown, double Height,
                     bool Header) {
    double X = Margin;
    FPainter.setFont(Header ? Bold : Plain);
    const QFontMetricsF& Metrics = Header ? B : M;
    if (Header) {
      FPainter.setPen(Qt::NoPen);
      FPainter.setBrush(QColor(232, 236, 242));
      double Total = 0;
      for (std::size_t C : Shown)
        Total += Width[C];
      FPainter.drawRect(QRectF(X, FY, Total, Height));
    }
    for (std::size_t C : Shown) {
      const QRectF Box(X, FY, Width[C], Height);
      QStringList Parts = Cell(R, C).split('\n');
      for (QString& Part : Parts)
        Part = Metrics.elidedText(Part, Qt::ElideRight, Width[C] - 2 * Pad);
      const bool Right = !Header && static_cast<int>(C) >= Layout.FirstNumberColumn;
      FPainter.setPen(Qt::black);
      FPainter.drawText(Box.adjusted(Pad, Pad, -Pad, -Pad),
                        (Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                        Parts.join('\n'));
      FPainter.setPen(QPen(QColor(160, 160, 160), 0.4));
      FPainter.setBrush(Qt::NoBrush);
      FPainter.drawRect(Box);
      X += Width[C];
    }
    FY += Height;
  };

  for (const auto& [From, To] : Groups) {
    std::vector<std::size_t> Shown;
    for (std::size_t C = 0; C < Fixed; ++C)
      Shown.push_back(C);
    for (std::size_t C = From; C < To; ++C)
      Shown.push_back(C);
    auto Headers = [&] {
      for (std::size_t R = 0; R < std::min(HeaderRows, Cells.size()); ++R) {
        int Lines = 1;
        for (std::size_t C : Shown)
          Lines = std::max(Lines, static_cast<int>(Cell(R, C).count('\n')) + 1);
        DrawRow(R, Shown, Lines * B.height() + 2 * Pad, true);
      }
    };
    Need(HeaderHeight + RowHeight * 2);
    Headers();
    for (std::size_t R = HeaderRows; R < Cells.size(); ++R) {
      if (FY + RowHeight > BodyBottom) {
        NewPage();
        Headers();
      }
      DrawRow(R, Shown, RowHeight, false);
    }
    FY += 12;
  }
}

void TReport::TitlePage() {
  const TCaseSettings& Case = FProject.CaseInfo;
  FY = BodyTop + 140;
  FPainter.setPen(Qt::black);
  FPainter.setFont(ReportFont(26, true));
  FPainter.drawText(QRectF(Margin, FY, Body.width(), 40), Qt::AlignLeft | Qt::AlignVCenter,
                    "Adaptation report");
  FY += 46;
  FPainter.setFont(ReportFont(16));
  FPainter.drawText(QRectF(Margin, FY, Body.width(), 26), Qt::AlignLeft | Qt::AlignVCenter,
                    FPainter.fontMetrics().elidedText(FName, Qt::ElideRight, static_cast<int>(Body.width())));
  FY += 60;
  const TTextTable Facts = {
      {"Pressure", Case.PressureLabel()},
      {"Pressure units", Case.PressureUnits()},
      {"Years", std::to_string(Case.FirstYear()) + " .. " + std::to_string(Case.LastYear())},
      {"Cost units", Case.CostUnits()},
      {"Alternatives", std::to_string(FProject.Measures.AlternativesCount())},
      {"File", FInfo.FileName.isEmpty() ? std::string("(not saved)")
                                        : QFileInfo(FInfo.FileName).fileName().toStdString()},
      {"Written", FInfo.Written.toString("yyyy-MM-dd HH:mm").toStdString()},
  };
  TTableLayout Layout;
  Layout.HeaderRows = 0;
  Layout.FixedColumns = 2;
  Layout.FirstNumberColumn = 99;
  Layout.FontSize = 10;
  Layout.MaxColumnWidth = Body.width() - 110;
  Table(Facts, Layout);
}

void TReport::PressureDevelopment() {
  Heading("Pressure development");
  const TCaseSettings& Case = FProject.CaseInfo;
  const TPressureScenario& Pressures = FProject.Pressures;
  const int Count = Pressures.ScenarioCount();
  const int Current = Pressures.CurrentScenarioIndex();
  const double Height = 300;
  Need(Height);
  TPlotFrame Frame;
  Frame.Title = Count > 1 ? QString("Pressure scenarios") : Q(Pressures.ScenarioName(0));
  Frame.XTitle = "Year";
  Frame.YTitle = Q(Case.PressureLabel()) + " " + Q(Case.PressureUnits());
  Frame.XMin = FProject.FirstYear();
  Frame.XMax = FProject.LastYear();
  // Every scenario in its own colour, the current one drawn heavier; a project of one keeps
  // the dashboard's pressure colour.
  std::vector<TPlotLine> Lines;
  for (int S = 0; S < Count; ++S) {
    const QColor Color = Count > 1 ? ToQColor(Pressures.ScenarioColor(S))
                                   : ToQColor(FInfo.Colors.Pressure);
    QString Name = Q(Pressures.ScenarioName(S));
    if (Count > 1 && S == Current)
      Name += " (current)";
    Lines.push_back({Name, Color, S == Current ? 2.0 : 1.2,
                     Sample(Pressures.Scenario(S), Frame.XMin, Frame.XMax)});
  }
  FitY(Frame, Lines);
  Frame.YMin = std::min(Frame.YMin, Pressures.PressureAxisMinValue());
  DrawPlot(FPainter, QRectF(Margin, FY, Body.width(), Height - 16), Frame, Lines);
  FY += Height;
}

void TReport::TippingPoints() {
  const TTextTable Cells = TippingTextTable(BuildTippingTable(FProject));
  Need(60 + 16.0 * static_cast<double>(std::min<std::size_t>(Cells.size(), 10)));
  Heading("Tipping points");
  TTableLayout Layout;
  Layout.FixedColumns = 1;
  Layout.FirstNumberColumn = 1;
  Layout.MaxColumnWidth = 150;
  Table(Cells, Layout);
  FY += 12;
}

void TReport::ImpactFunctions() {
  Heading("Impact functions");
  const QString Excess = "Excess " + Q(FProject.CaseInfo.PressureLabel()) + " " +
                         Q(FProject.CaseInfo.PressureUnits());
  const std::pair<const TImpactFunction*, QString> Impacts[] = {
      {&FProject.PopulationImpact, "Impact on population"},
      {&FProject.AssetsImpact, "Impact on assets"}};
  const double Height = 250;
  const double Width = Body.width() / 2;
  Need(Height);
  double X = Margin;
  for (const auto& [Impact, Title] : Impacts) {
    TPlotFrame Frame;
    Frame.Title = Title;
    Frame.XTitle = Excess;
    Frame.YTitle = "At risk [%]";
    Frame.XMin = 0;
    Frame.XMax = Impact->PressureAxisMaxValue() > 0 ? Impact->PressureAxisMaxValue() : 1;
    Frame.YMin = 0;
    Frame.YMax = 105;
    TPlotLine Line{"", ToQColor(Impact->SeriesColor()), 2, {}};
    if (Impact->MyImpactFunction())
      Line.Points = Sample(*Impact->MyImpactFunction(), Frame.XMin, Frame.XMax);
    DrawPlot(FPainter, QRectF(X, FY, Width - 8, Height - 16), Frame, {Line});
    X += Width;
  }
  FY += Height;
}

void TReport::Alternative(int Index) {
  const TAlternatives& Alternatives = FProject.Measures;
  Heading("Alternative: " + Q(Alternatives.AlternativeName(Index)));
  const TCaseSettings& Case = FProject.CaseInfo;
  const std::string Pressure = Case.PressureUnits();
  const std::string Money = Case.CostUnits();
  TTextTable Cells = {{"Measure", "Begin", "End", "Capacity\n" + Pressure,
                       "Reduction\nsensitivity", "Decrease\nhazard", "Investment\n" + Money,
                       "Operation\n" + Money, "Co-\nbenefits", "Active"}};
  for (const auto& Measure : Alternatives.AlternativeMeasureListAtIndex(Index)) {
    Cells.push_back({Measure->MeasureCaption(), std::to_string(Measure->MeasureBeginYear()),
                     std::to_string(Measure->MeasureEndYear()),
                     FormatFloat2(Measure->MeasureCopingCapacity(), '.'),
                     FormatFloat2(Measure->MeasureReductionSensitivity(), '.'),
                     FormatFloat2(Measure->MeasureDecreaseHazard(), '.'),
                     FormatFloat2(Measure->MeasureInvestmentCosts(), '.'),
                     FormatFloat2(Measure->MeasureOperationCosts(), '.'),
                     std::to_string(Measure->MeasureCoBenefits()),
                     Measure->MeasureActive() ? "yes" : "no"});
  }
  if (Cells.size() == 1) {
    Paragraph("This alternative holds no measures.");
  } else {
    TTableLayout Layout;
    Layout.FixedColumns = 1;
    Layout.FirstNumberColumn = 1;
    Layout.MaxColumnWidth = 130;
    Table(Cells, Layout);
  }

  const std::vector<TYearEvaluation> Records =
      EvaluateAlternative(FProject.EvaluationSource(), Index, TImpactRule::Gated);
  const double Factor = Case.CummCostsFactor() >= 1 ? Case.CummCostsFactor() : 1;
  TPlotLine Costs{"Yearly costs", ToQColor(FInfo.Colors.YearlyCosts), 1.6, {}};
  TPlotLine Cumulative{QString("Cumulative / %1").arg(Factor), ToQColor(FInfo.Colors.CummulativeCost),
                       1.6, {}};
  TPlotLine Population{"Population", ToQColor(FInfo.Colors.PopulationImpact), 1.4, {}};
  TPlotLine Assets{"Assets", ToQColor(FInfo.Colors.AssetsImpact), 1.4, {}};
  TPlotLine Capacity{"Coping capacity", QColor(192, 192, 192), 1, {}, true};
  TPlotLine Pressure2{"Pressure", ToQColor(FInfo.Colors.Pressure), 1.6, {}};
  std::vector<QPointF> CapacityValues;
  for (const TYearEvaluation& E : Records) {
    Costs.Points.emplace_back(E.Year, E.YearlyCosts);
    Cumulative.Points.emplace_back(E.Year, E.CumulativeCosts / Factor);
    Population.Points.emplace_back(E.Year, E.PopulationImpact);
    Assets.Points.emplace_back(E.Year, E.AssetsImpact);
    CapacityValues.emplace_back(E.Year, E.CopingCapacity);
    Pressure2.Points.emplace_back(E.Year, E.DecreasedPressure);
  }
  Capacity.Points = Steps(CapacityValues);

  const double Height = 200;
  auto Chart = [&](const QString& Title, const QString& Units, std::vector<TPlotLine> Lines) {
    Need(Height);
    TPlotFrame Frame;
    Frame.Title = Title;
    Frame.XTitle = "Year";
    Frame.YTitle = Units;
    Frame.XMin = FProject.FirstYear() - 0.5;
    Frame.XMax = FProject.LastYear() + 0.5;
    FitY(Frame, Lines);
    DrawPlot(FPainter, QRectF(Margin, FY, Body.width(), Height - 12), Frame, Lines);
    FY += Height;
  };
  Chart("Costs", Q(Money), {Costs, Cumulative});
  Chart("Impact", "At risk [%]", {Population, Assets});
  Chart("System performance", Q(Case.PressureLabel() + " " + Pressure), {Capacity, Pressure2});
}

void TReport::Comparison() {
  const int Year = FProject.LastYear();
  Heading(QString("Comparison by year: %1").arg(Year));
  TTextTable Cells = BuildComparisonTable(FProject, Year);
  // The colour row of the screen is the alternatives' colours in the charts below.
  Cells.erase(Cells.begin() + 1);
  Cells[0][0] = "Year " + std::to_string(Year);
  TTableLayout Layout;
  Layout.FixedColumns = 2;
  Layout.FirstNumberColumn = 2;
  Layout.MaxColumnWidth = 120;
  Table(Cells, Layout);

  const int N = FProject.Measures.AlternativesCount();
  const TEvaluationSource Source = FProject.EvaluationSource();
  std::vector<TYearEvaluation> Records;
  std::vector<QColor> Colors;
  for (int A = 0; A < N; ++A) {
    Records.push_back(EvaluateYear(Source, A, Year, TImpactRule::Ungated));
    Colors.push_back(ToQColor(AlternativeColor(A)));
  }
  // Which number stands for which alternative.
  FPainter.setFont(ReportFont(8));
  const double Row = FPainter.fontMetrics().height() + 2;
  Need(Row * N + 4);
  for (int A = 0; A < N; ++A) {
    FPainter.setPen(Qt::NoPen);
    FPainter.setBrush(Colors[static_cast<std::size_t>(A)]);
    FPainter.drawRect(QRectF(Margin, FY + Row / 2 - 4, 14, 8));
    FPainter.setPen(Qt::black);
    FPainter.drawText(QRectF(Margin + 20, FY, Body.width() - 20, Row), Qt::AlignLeft | Qt::AlignVCenter,
                      QString("%1  %2").arg(A + 1).arg(Q(FProject.Measures.AlternativeName(A))));
    FY += Row;
  }
  FY += 8;

  const QString Pressure = Q(FProject.CaseInfo.PressureUnits());
  const QString Money = Q(FProject.CaseInfo.CostUnits());
  struct TBarChart {
    QString Title;
    QString Units;
    double (*Value)(const TYearEvaluation&);
  };
  const TBarChart Charts[] = {
      {"Pressure", Pressure, [](const TYearEvaluation& E) { return E.Pressure; }},
      {"Decreased hazard", Pressure, [](const TYearEvaluation& E) { return E.DecreasedPressure; }},
      {"Coping capacity", Pressure, [](const TYearEvaluation& E) { return E.CopingCapacity; }},
      {"Co-benefits", "", [](const TYearEvaluation& E) { return static_cast<double>(E.CoBenefits); }},
      {"Yearly costs", Money, [](const TYearEvaluation& E) { return E.YearlyCosts; }},
      {"Cumulative costs", Money, [](const TYearEvaluation& E) { return E.CumulativeCosts; }},
      {"Impact on population", "[%]", [](const TYearEvaluation& E) { return E.PopulationImpact; }},
      {"Impact on assets", "[%]", [](const TYearEvaluation& E) { return E.AssetsImpact; }},
  };
  const double Height = 150;
  const double Width = Body.width() / 2;
  for (std::size_t I = 0; I < std::size(Charts); I += 2) {
    Need(Height);
    for (std::size_t J = 0; J < 2; ++J) {
      const TBarChart& C = Charts[I + J];
      std::vector<double> Values;
      for (const TYearEvaluation& E : Records)
        Values.push_back(C.Value(E));
      DrawBars(FPainter, QRectF(Margin + Width * static_cast<double>(J), FY, Width - 8, Height - 10),
               C.Title, C.Units, Values, Colors);
    }
    FY += Height;
  }
}

void TReport::PathwaysMap() {
  TMapOptions Options;
  SetMapScenarios(FProject, Options);
  const TPathwaysMap Map = BuildPathwaysMap(FProject, Options);
  TMapStyle Style;
  Style.Width = 720;
  const TMapPlacement Placement = PlacePathwaysMap(Map, Style, QtMapTextWidths(Style));
  const double Scale = Body.width() / std::max(1.0, Placement.Width);
  // The year axis and legend below the lanes go with every part of a map that runs over pages.
  const double Foot = std::max(0.0, Placement.Height - Placement.LanesBottom);
  auto Paint = [&](double Top, double Bottom, double At) {
    const QRectF Part(0, Top, Placement.Width, Bottom - Top);
    FPainter.save();
    FPainter.translate(Margin, At);
    FPainter.scale(Scale, Scale);
    FPainter.translate(0, -Top);
    FPainter.setClipRect(Part);
    PaintPathwaysMap(FPainter, Map, Placement, &Part);
    FPainter.restore();
  };
  Need(std::min(Placement.Height * Scale, Body.height() - 40) + 40);
  Heading("Adaptation pathways map");
  if (FY + Placement.Height * Scale <= BodyBottom) {
    Paint(0, Placement.Height, FY);
    FY += Placement.Height * Scale + 12;
    return;
  }
  // Lanes as many as each page holds, cut between lanes, never through one.
  double Top = 0;
  std::size_t Lane = 0;
  while (Lane < Placement.Lanes.size()) {
    const double Room = (BodyBottom - FY) / Scale - Foot;
    std::size_t End = Lane;
    while (End < Placement.Lanes.size() && Placement.Lanes[End].Bottom - Top <= Room)
      ++End;
    if (End == Lane)
      ++End;
    const double Bottom =
        End < Placement.Lanes.size() ? Placement.Lanes[End].Top : Placement.LanesBottom;
    Paint(Top, Bottom, FY);
    Paint(Placement.LanesBottom, Placement.Height, FY + (Bottom - Top) * Scale);
    FY += (Bottom - Top + Foot) * Scale + 12;
    Top = Bottom;
    Lane = End;
    if (Lane < Placement.Lanes.size())
      NewPage();
  }
}

void TReport::ResultsTable() {
  if (FY > BodyTop)
    NewPage();
  Heading("Results of the alternatives");
  const TCaseSettings& Case = FProject.CaseInfo;
  Paragraph(QString("Every %1 years from %2 through %3. Pressure, capacity and excess in %4, "
                    "costs in %5, impacts as a fraction of those at risk and as actual numbers.")
                .arg(10)
                .arg(FProject.FirstYear())
                .arg(FProject.LastYear())
                .arg(Q(Case.PressureUnits()), Q(Case.CostUnits())));
  const TTextTable Full = BuildResultsTable(FProject);
  const int First = FProject.FirstYear();
  const int Last = FProject.LastYear();
  std::vector<std::size_t> YearColumns;
  for (int Year = First; Year <= Last; Year += 10)
    YearColumns.push_back(static_cast<std::size_t>(3 + Year - First));
  if (Last > First && (Last - First) % 10 != 0)
    YearColumns.push_back(static_cast<std::size_t>(3 + Last - First));
  TTextTable Cells;
  for (const auto& Row : Full) {
    std::vector<std::string> Out = {Row.size() > 1 ? Row[1] : "", Row.size() > 2 ? Row[2] : ""};
    for (std::size_t C : YearColumns)
      Out.push_back(C < Row.size() ? Row[C] : "");
    Cells.push_back(std::move(Out));
  }
  Cells[0][0] = "Quantity";
  Cells[0][1] = "Alternative";
  TTableLayout Layout;
  Layout.FixedColumns = 2;
  Layout.FirstNumberColumn = 2;
  Layout.MaxColumnWidth = 120;
  Table(Cells, Layout);
}

int TReport::Draw(const TReportProgress& Progress) {
  const int Alternatives = FProject.Measures.AlternativesCount();
  const int Total = 6 + Alternatives;
  int Done = 0;
  auto Step = [&] {
    ++Done;
    if (Progress)
      Progress(Done, Total);
  };
  BeginPainting();
  // Points of the page on every device.
  const double Scale = FDevice.width() / PageWidth;
  FPainter.scale(Scale, Scale);
  TitlePage();
  Step();
  NewPage();
  PressureDevelopment();
  Step();
  ImpactFunctions();
  Step();
  for (int A = 0; A < Alternatives; ++A) {
    NewPage();
    Alternative(A);
    Step();
  }
  NewPage();
  Comparison();
  Step();
  TippingPoints();
  PathwaysMap();
  Step();
  ResultsTable();
  Footer();
  FPainter.end();
  Step();
  return FPage;
}

} // namespace

int DrawReport(QPagedPaintDevice& Device, const TProjectDocument& Project, const TReportInfo& Info,
               const TReportProgress& Progress) {
  TReport Report(Device, Project, Info);
  return Report.Draw(Progress);
}

QByteArray ReportPdf(const TProjectDocument& Project, const TReportInfo& Info,
                     const TReportProgress& Progress) {
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter Writer(&Buffer);
    Writer.setCreator("Brenvoli");
    Writer.setTitle("Adaptation report " + QFileInfo(Info.FileName).completeBaseName());
    Writer.setResolution(300);
    DrawReport(Writer, Project, Info, Progress);
  }
  return Bytes;
}

int RunReportCommand(int Argc, char** Argv) {
  if (Argc != 4 || std::string_view(Argv[1]) != "--report") {
    std::fputs("usage: brenvoli --report IN.brenvoli OUT.pdf\n", stderr);
    return 2;
  }
  // Without a display the report needs no window system at all.
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Standard error is for the one line that says why the command failed, not Qt's chatter.
  qInstallMessageHandler([](QtMsgType Type, const QMessageLogContext&, const QString& Message) {
    if (Type == QtCriticalMsg || Type == QtFatalMsg)
      std::fprintf(stderr, "%s\n", qPrintable(Message));
  });
  int QtArgc = 1;
  QGuiApplication Application(QtArgc, Argv);
  const std::string In = Argv[2];
  const std::string Out = Argv[3];
  TFileError Error;
  const std::optional<TProjectDocument> Project =
      ReadProjectFile(TProjectDocument(), In, Error);
  if (!Project) {
    std::fprintf(stderr, "%s\n", Error.Message().c_str());
    return 1;
  }
  TReportInfo Info;
  Info.FileName = QString::fromStdString(In);
  const QByteArray Bytes = ReportPdf(*Project, Info);
  if (!WriteFileSafely(Out, std::string_view(Bytes.constData(), static_cast<std::size_t>(Bytes.size())),
                       Error)) {
    std::fprintf(stderr, "%s\n", Error.Message().c_str());
    return 1;
  }
  return 0;
}
