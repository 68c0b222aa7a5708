// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportPages.h"

#include "curves/Function.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace ReportPages {

TReport::TReport(QPagedPaintDevice& Device, const TProjectDocument& Project,
                 const TReportInfo& Info)
    : FDevice(Device), FProject(Project), FInfo(Info) {
  const QFileInfo File(Info.FileName);
  // An empty file name gives "Untitled". Otherwise the name loses only its last extension, so
  // "plan.v2.xml" gives "plan.v2".
  FName = Info.FileName.isEmpty() ? QString("Untitled") : File.completeBaseName();
}
// Fonts sized in points of the page, whatever the device's resolution: the painter is scaled
// to points and a pixel size follows the painter.
QFont ReportFont(double Size, bool Bold) {
  QFont Font("DejaVu Sans");
  Font.setStyleHint(QFont::SansSerif);
  // The size rounds to a whole pixel of at least 1: 8.6 becomes 9 and 0.3 becomes 1.
  Font.setPixelSize(std::max(1, static_cast<int>(std::lround(Size))));
  Font.setBold(Bold);
  return Font;
}

// Steps of 1, 2 or 5 times a power of ten, about Count of them over the span.
double NiceStep(double Span, int Count) {
  // A zero, negative, NaN or infinite span gives a step of 1.
  if (!(Span > 0) || !std::isfinite(Span))
    return 1;
  const double Raw = Span / std::max(1, Count);
  const double Power = std::pow(10.0, std::floor(std::log10(Raw)));
  // Takes the first of 1, 2, 2.5, 5 and 10 times the power that is not below Raw. A span of 13
  // over 6 steps gives Raw 2.17 and a step of 2.5, and a span of 37 gives Raw 6.17 and a step of
  // 10.
  for (const double Factor : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (Raw <= Factor * Power)
      return Factor * Power;
  return 10 * Power;
}

QString TickText(double Value, double Step) {
  // The decimals follow the step: a step of 0.5 shows one decimal, 0.02 shows two, and 1 or more
  // shows none, capped at six.
  const int Decimals = Step >= 1 ? 0 : std::min(6, static_cast<int>(std::ceil(-std::log10(Step))));
  // Values within a billionth of a step of zero print as 0, so rounding left over from summed
  // steps never prints as a negative zero.
  if (std::fabs(Value) < Step * 1e-9)
    Value = 0;
  return QString::number(Value, 'f', Decimals);
}

// The value range of the lines, with room above; a flat or empty range still shows.
void FitY(TPlotFrame& Frame, const std::vector<TPlotLine>& Lines, bool FromZero) {
  // FromZero starts the range at 0, so 0 is always inside it.
  double Low = FromZero ? 0 : INFINITY, High = FromZero ? 0 : -INFINITY;
  for (const TPlotLine& Line : Lines)
    for (const auto* Points : {&Line.Points, &Line.Lower})
      for (const QPointF& P : *Points)
        if (std::isfinite(P.y())) {
          Low = std::min(Low, P.y());
          High = std::max(High, P.y());
        }
  // With no finite points the range is 0 to 1.
  if (!std::isfinite(Low) || !std::isfinite(High)) {
    Low = 0;
    High = 1;
  }
  if (High - Low < 1e-9)
    High = Low + (std::fabs(Low) > 0 ? std::fabs(Low) * 0.1 : 1);
  Frame.YMin = Low;
  Frame.YMax = High + (High - Low) * 0.08;
}

void DrawLegend(QPainter& P, const QRectF& Plot,
                const std::vector<std::pair<QString, QColor>>& Items) {
  if (Items.empty())
    return;
  P.setFont(ReportFont(7));
  const QFontMetricsF M = P.fontMetrics();
  double Width = 0;
  for (const auto& Item : Items)
    Width = std::max(Width, M.horizontalAdvance(Item.first));
  const double Row = M.height() + 1;
  // The box sits 6 points in from the plot's top-left corner and is wide enough for the widest
  // name plus its swatch.
  const QRectF Box(Plot.left() + 6, Plot.top() + 6, Width + 26,
                   Row * static_cast<double>(Items.size()) + 6);
  P.setPen(QPen(QColor(170, 170, 170), 0.5));
  P.setBrush(QColor(255, 255, 255, 220));
  P.drawRect(Box);
  double Y = Box.top() + 3;
  for (const auto& [Name, Color] : Items) {
    P.setPen(SwatchEdge());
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
  // About six steps on Y and nine on X. A frame with XStep set uses its own step and first tick,
  // as DrawBars does for whole alternative numbers.
  const double YStep = NiceStep(Frame.YMax - Frame.YMin, 6);
  const double XStep = Frame.XStep > 0 ? Frame.XStep : NiceStep(Frame.XMax - Frame.XMin, 9);
  const double XFirst = Frame.XStep > 0 ? Frame.XFirst : std::ceil(Frame.XMin / XStep) * XStep;
  double LabelWidth = 0;
  // The labels are measured first, because the plot's left edge depends on the widest one.
  for (double V = std::ceil(Frame.YMin / YStep) * YStep; V <= Frame.YMax + YStep * 1e-9; V += YStep)
    LabelWidth = std::max(LabelWidth, M.horizontalAdvance(TickText(V, YStep)));
  // The area's left edge leaves room for the rotated Y title, the labels and their gaps, and its
  // bottom leaves two text rows for the X labels and the X title.
  const QRectF Plot(Box.left() + M.height() + 4 + LabelWidth + 4, Box.top() + TitleHeight, 0, 0);
  QRectF Area = Plot;
  Area.setRight(Box.right() - 8);
  Area.setBottom(Box.bottom() - 2 * M.height() - 6);

  P.setFont(Title);
  P.setPen(Qt::black);
  P.drawText(QRectF(Box.left(), Box.top(), Box.width(), TitleHeight), Qt::AlignCenter, Frame.Title);
  P.setFont(Small);

  auto XAt = [&](double X) {
    // Linear maps from data to page: XMin maps to the area's left edge and YMin to its bottom,
    // since page Y grows downward.
    return Area.left() + (X - Frame.XMin) / (Frame.XMax - Frame.XMin) * Area.width();
  };
  auto YAt = [&](double Y) {
    return Area.bottom() - (Y - Frame.YMin) / (Frame.YMax - Frame.YMin) * Area.height();
  };

  // Grid, ticks and labels.
  const QPen Grid(QColor(220, 220, 220), 0.5);
  // The loop bound allows a billionth of a step of slack, so a tick at YMax is not lost to
  // rounding.
  for (double V = std::ceil(Frame.YMin / YStep) * YStep; V <= Frame.YMax + YStep * 1e-9;
       V += YStep) {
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
  // The Y title is drawn turned a quarter turn, centred on the plot's height at the box's left
  // edge.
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
    // A line with Lower is a filled band. Points left to right, then Lower right to left, close
    // one polygon, skipping non-finite points, and no line is drawn.
    if (!Line.Lower.empty()) {
      QPolygonF Band;
      auto Add = [&](const QPointF& Point) {
        if (std::isfinite(Point.x()) && std::isfinite(Point.y()))
          Band.append(QPointF(XAt(Point.x()), YAt(Point.y())));
      };
      std::for_each(Line.Points.begin(), Line.Points.end(), Add);
      std::for_each(Line.Lower.rbegin(), Line.Lower.rend(), Add);
      P.setPen(Qt::NoPen);
      P.setBrush(Line.Color);
      P.drawPolygon(Band);
      continue;
    }
    QPolygonF Part;
    auto Flush = [&] {
      // A run needs two points to draw a line, but a filled run may be a single point.
      if (Part.size() >= 2 || (Line.Filled && !Part.isEmpty())) {
        if (Line.Filled) {
          // Filled shapes drop to the zero line, or to the nearer edge of the Y range when 0 lies
          // outside it.
          const double Zero = YAt(std::clamp(0.0, Frame.YMin, Frame.YMax));
          QPolygonF Shape = Part;
          Shape.append(QPointF(Part.back().x(), Zero));
          Shape.append(QPointF(Part.front().x(), Zero));
          P.setPen(Line.Outlined ? SwatchEdge() : QPen(Qt::NoPen));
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
      // A non-finite point ends the current run, leaving a gap in the line.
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
  // Only lines with a name enter the legend, so the unnamed bars from DrawBars draw none.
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
  // The tick step is at least 1, so 5 bars give NiceStep(5, 8) = 1 and a tick under every bar.
  Frame.XStep = std::max(1.0, NiceStep(static_cast<double>(Values.size()), 8));
  Frame.XFirst = 1;
  TPlotLine Range;
  // Range exists only so that FitY sees the values; it is not drawn.
  for (double V : Values)
    Range.Points.emplace_back(0, V);
  FitY(Frame, {Range});
  std::vector<TPlotLine> Bars;
  for (std::size_t I = 0; I < Values.size(); ++I) {
    const double X = static_cast<double>(I) + 1;
    TPlotLine Bar;
    Bar.Color = Colors[I];
    Bar.Filled = true;
    Bar.Outlined = true;
    // Each bar is a filled run of two points at its value, which DrawPlot closes down to zero.
    Bar.Points = {{X - 0.35, Values[I]}, {X + 0.35, Values[I]}};
    Bars.push_back(std::move(Bar));
  }
  DrawPlot(P, Box, Frame, Bars);
}

// Year Y holds its value over [Y - 0.5, Y + 0.5].
std::vector<QPointF> Steps(const std::vector<QPointF>& Values) {
  // Year 2030 with value 3 gives (2029.5, 3) and (2030.5, 3). Consecutive years meet at the half
  // year, so the polyline forms steps joined by vertical lines.
  std::vector<QPointF> Result;
  for (const QPointF& V : Values) {
    Result.emplace_back(V.x() - 0.5, V.y());
    Result.emplace_back(V.x() + 0.5, V.y());
  }
  return Result;
}

std::vector<QPointF> Sample(const TFunction& Curve, double From, double To, int Count) {
  std::vector<QPointF> Points;
  // Count + 1 points, with From and To both included.
  for (int I = 0; I <= Count; ++I) {
    const double X = From + (To - From) * I / Count;
    Points.emplace_back(X, Curve.CalculateYValue(X));
  }
  return Points;
}

std::vector<QPointF> SamplePressure(const TScenarioPressure& Pressure, double From, double To) {
  if (const TFunction* Curve = Pressure.Curve())
    return Sample(*Curve, From, To);
  std::vector<QPointF> Points;
  // Without a curve, the pressure is taken at each whole year from From, rounded up, through To.
  for (double Year = std::ceil(From); Year <= To; ++Year)
    Points.emplace_back(Year, Pressure.CalculateYValue(Year));
  return Points;
}

void TReport::BeginPainting() {
  // A4 portrait with no margins makes the device's width the full page width, which Draw and
  // Footer divide by PageWidth. All of this is set before the painter begins on the device.
  FDevice.setPageSize(QPageSize(QPageSize::A4));
  FDevice.setPageOrientation(QPageLayout::Portrait);
  FDevice.setPageMargins(QMarginsF(0, 0, 0, 0));
  FPainter.begin(&FDevice);
  FPage = 1;
  FY = BodyTop;
}

void TReport::NewPage() {
  // The footer belongs to the page being left, so it is drawn before the device moves on.
  Footer();
  FDevice.newPage();
  ++FPage;
  FY = BodyTop;
}

void TReport::Footer() {
  FPainter.save();
  // Points on every device: a printer's resolution differs from the PDF writer's.
  const double Scale = FDevice.width() / PageWidth;
  // The reset discards whatever transform the painter holds, so the footer lands at the same place
  // on every page.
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

// A page breaks only if something is already on it, so an item taller than the body is drawn from
// the top of a fresh page instead of breaking again.
void TReport::Need(double Height) {
  if (FY + Height > BodyBottom && FY > BodyTop)
    NewPage();
}

void TReport::Heading(const QString& Text, double Size) {
  FPainter.setFont(ReportFont(Size, true));
  const double Height = FPainter.fontMetrics().height();
  // The 60 points asked for beyond the heading keep it from ending a page alone.
  Need(Height + 60);
  FPainter.setPen(Qt::black);
  FPainter.drawText(
      QRectF(Margin, FY, Body.width(), Height), Qt::AlignLeft | Qt::AlignVCenter,
      FPainter.fontMetrics().elidedText(Text, Qt::ElideRight, static_cast<int>(Body.width())));
  FY += Height + 8;
}

void TReport::Paragraph(const QString& Text) {
  FPainter.setFont(ReportFont(9));
  // The wrapped height is measured in a box 10000 tall, so the box does not limit the text's
  // height.
  const QRectF Bounds =
      FPainter.boundingRect(QRectF(Margin, 0, Body.width(), 10000), Qt::TextWordWrap, Text);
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
  // The bold metrics are read by switching the painter's font, and DrawRow sets the font again for
  // each row.
  const QFontMetricsF B = [&] {
    FPainter.setFont(Bold);
    return FPainter.fontMetrics();
  }();
  std::size_t Columns = 0;
  for (const auto& Row : Cells)
    Columns = std::max(Columns, Row.size());
  auto Cell = [&](std::size_t Row, std::size_t Column) {
    // Rows shorter than the widest row read as empty cells.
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
      // A column is as wide as its widest line plus padding, capped at MaxColumnWidth. Longer
      // lines are elided when drawn.
      Width[C] = std::min(Layout.MaxColumnWidth, std::max(Width[C], W + 2 * Pad));
    }
  double HeaderHeight = 0;
  for (std::size_t R = 0; R < std::min(HeaderRows, Cells.size()); ++R) {
    int Lines = 1;
    for (std::size_t C = 0; C < Columns; ++C)
      Lines = std::max(Lines, static_cast<int>(Cell(R, C).count('\n')) + 1);
    // A header row grows with its cell of the most lines, while body rows are one line high.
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
    // Each group takes columns while the fixed columns plus the group fit the body width, and
    // always takes at least one. With a body of 480, fixed columns of 100 and widths 120, 150, 130
    // and 110, the first group holds 120 and 150 (370 in all) and the next holds 130 and 110
    // (340).
    while (End < Columns && (End == C || W + Width[End] <= Body.width()))
      W += Width[End++];
    Groups.emplace_back(C, End);
    C = End;
  }
  // A table of only fixed columns gets one empty group, so those columns are still drawn.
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
      // The header background spans all shown columns and is filled before the cell borders are
      // drawn over it.
      FPainter.drawRect(QRectF(X, FY, Total, Height));
    }
    for (std::size_t C : Shown) {
      const QRectF Box(X, FY, Width[C], Height);
      QStringList Parts = Cell(R, C).split('\n');
      for (QString& Part : Parts)
        Part = Metrics.elidedText(Part, Qt::ElideRight, Width[C] - 2 * Pad);
      // Body cells from FirstNumberColumn on are right-aligned, while header cells are always
      // left-aligned.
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
    // The header stays on a page with at least two body rows.
    Need(HeaderHeight + RowHeight * 2);
    Headers();
    for (std::size_t R = HeaderRows; R < Cells.size(); ++R) {
      // A row that would cross the body bottom moves to a new page, which repeats the header rows
      // first.
      if (FY + RowHeight > BodyBottom) {
        NewPage();
        Headers();
      }
      DrawRow(R, Shown, RowHeight, false);
    }
    // 12 points separate each column group from what follows.
    FY += 12;
  }
}

} // namespace ReportPages
