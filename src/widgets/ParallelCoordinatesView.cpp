// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParallelCoordinatesView.h"

#include "NumberEdit.h"
#include "ToolTips.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Stands for a point that has no place on its axis; RowSegments and RowAt drop any segment with a
// NaN end.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// How near a press must come to a line or an axis, in pixels.
constexpr double LineReach = 4;
// Half-width of the band around an axis line that AxisAt answers to, both across the axis and past
// its top and bottom ends.
constexpr double AxisReach = 8;
// How far a press must move along an axis before it brushes.
constexpr double DragStart = 4;

// Inks: DimmedInk is for strong rows that fail a brush, FaintInk for the non-strong rows that
// pass, BrushInk and BrushText for the brush bars, and Halo is the backing behind labels.
const QColor AxisInk(90, 90, 90);
const QColor TitleInk(38, 38, 38);
const QColor TickInk(80, 80, 80);
const QColor FaintInk(96, 118, 150);
const QColor DimmedInk(0, 0, 0, 30);
const QColor BrushInk(31, 119, 180);
const QColor BrushText(16, 64, 112);
const QColor SelectedInk(20, 20, 20);
const QColor Halo(255, 255, 255, 225);

// Strong rows from their axis' worse end to its better end.
const std::array<QColor, 4> StrongRamp = {QColor(232, 125, 30), QColor(204, 71, 120),
                                          QColor(126, 3, 168), QColor(13, 8, 135)};

// 90% of the base font, by point size when one is set, else by pixel size and at least one pixel:
// 10 pt gives 9 pt, and 11 px gives lround(9.9) = 10 px.
QFont TickFont(const QFont& Base) {
  QFont Font = Base;
  if (Base.pointSizeF() > 0)
    Font.setPointSizeF(Base.pointSizeF() * 0.9);
  else
    Font.setPixelSize(std::max(1, static_cast<int>(std::lround(Base.pixelSize() * 0.9))));
  return Font;
}

// A short number for a tick: thousands and above with a suffix and three digits.
QString ShortNumber(double Value) {
  static const char* const Suffixes[] = {"", "k", "M", "G", "T"};
  int Power = 0;
  // Only values of 10000 or more take a suffix, so 9999 stays "9999"; 12345 divides once to 12.345
  // with Power 1 and prints with three significant digits as "12.3k". The loop stops at the last
  // suffix.
  if (std::fabs(Value) >= 1e4)
    while (std::fabs(Value) >= 1000 && Power < 4) {
      Value /= 1000;
      ++Power;
    }
  QString Text = QString::number(Value, 'g', Power > 0 ? 3 : 6) + Suffixes[Power];
  // Tick labels follow the user's decimal separator.
  return Text.replace('.', QChar(UserDecimalSeparator()));
}

// Round values from Low to High, about Count of them: steps of 1, 2 or 5 times a power of ten.
std::vector<double> RoundTicks(double Low, double High, int Count, bool Whole) {
  std::vector<double> Ticks;
  // Raw is the step that would give exactly Count ticks; max(1, Count) keeps the division away
  // from zero.
  const double Raw = (High - Low) / std::max(1, Count);
  // An empty, reversed or infinite span gives no ticks.
  if (!(Raw > 0) || !std::isfinite(Raw))
    return Ticks;
  // Step becomes the smallest of 1, 2, 5 and 10 times Power that is at least Raw. Raw 1.8 gives
  // Power 1 and Step 2; Raw 7.4 fits none of 5, 2 or 1, so Step stays 10.
  const double Power = std::pow(10.0, std::floor(std::log10(Raw)));
  double Step = 10 * Power;
  for (const double Factor : {5.0, 2.0, 1.0})
    if (Raw <= Factor * Power)
      Step = Factor * Power;
  // Axes of whole numbers never get a step under 1, so their ticks are never fractions.
  if (Whole)
    Step = std::max(Step, 1.0);
  const double First = std::ceil(Low / Step);
  // The small tolerance keeps High itself as a tick when rounding puts K * Step a hair above it; 0
  // to 37 with step 10 gives 0, 10, 20 and 30.
  for (double K = First; K * Step <= High + Step * 1e-9; ++K)
    Ticks.push_back(std::fabs(K) < 0.5 ? 0.0 : K * Step);
  return Ticks;
}

// Words in lines no wider than Width; past MaxLines the last line takes the rest, shortened.
QStringList WrapWords(const QString& Text, const QFontMetricsF& Metrics, double Width,
                      int MaxLines) {
  // Greedy filling: each word joins the current line while the line still fits in Width.
  QStringList Lines;
  QString Line;
  for (const QString& Word : Text.split(' ', Qt::SkipEmptyParts)) {
    const QString Longer = Line.isEmpty() ? Word : Line + ' ' + Word;
    // An empty line always takes the next word, even one wider than Width; elidedText shortens it
    // below.
    if (Line.isEmpty() || Metrics.horizontalAdvance(Longer) <= Width) {
      Line = Longer;
    } else {
      Lines << Line;
      Line = Word;
    }
  }
  if (!Line.isEmpty())
    Lines << Line;
  if (Lines.size() > MaxLines) {
    const QString Rest = Lines.mid(MaxLines - 1).join(' ');
    Lines = Lines.mid(0, MaxLines - 1);
    Lines << Rest;
  }
  for (QString& L : Lines)
    L = Metrics.elidedText(L, Qt::ElideRight, Width);
  return Lines;
}

// Text on a light halo, so that it reads over the lines.
void DrawLabel(QPainter& Painter, const QRectF& Box, int Flags, const QString& Text) {
  // The halo covers the text as Box and Flags lay it out, two pixels wider on each side, not the
  // whole Box.
  const QRectF Used = Painter.boundingRect(Box, Flags, Text);
  Painter.fillRect(Used.adjusted(-2, 0, 2, 0), Halo);
  Painter.drawText(Box, Flags, Text);
}

// Lines one pixel wide, unsmoothed, counted per pixel. Lines of one colour blend over a pixel as
// 1 - (1 - alpha)^count, so the layer computes that once per pixel: a painter blends each pixel of
// each translucent line on its own, dozens of times slower with thousands of lines.
class TLineCounts {
public:
  // One count per device pixel, row-major, all zero to start; a negative size gives an empty grid.
  explicit TLineCounts(QSize Pixels)
      : FWidth(Pixels.width()), FHeight(Pixels.height()),
        FCounts(static_cast<std::size_t>(std::max(0, FWidth * FHeight)), 0) {}

  // A line across columns from A to B: in each column the pixels it passes, one for a flat line.
  void Add(QPointF A, QPointF B) {
    // Ordered left to right so the column walk below runs forward.
    if (B.x() < A.x())
      std::swap(A, B);
    const double Columns = B.x() - A.x();
    // A vertical line, and a line whose x is NaN, fills one column between its two heights.
    if (!(Columns > 0)) {
      Run(Floor(A.x()), std::min(A.y(), B.y()), std::max(A.y(), B.y()));
      return;
    }
    const double Slope = (B.y() - A.y()) / Columns;
    // In each column the line covers |Slope| pixels of height; taking away half a pixel makes a
    // flat line (Slope 0) hit exactly one pixel, and Slope 3 gives Half 1, so three pixels per
    // column.
    const double Half = std::max(std::fabs(Slope) / 2 - 0.5, 0.0);
    // Columns are clipped to the image; the pixels from floor(A.x) up to but not including
    // floor(B.x) are counted.
    const int First = std::max(0, Floor(A.x()));
    const int Last = std::min(FWidth, Floor(B.x()));
    // Y is the line's height at the centre of the first column and moves by Slope for each column.
    double Y = A.y() + (First + 0.5 - A.x()) * Slope;
    for (int X = First; X < Last; ++X, Y += Slope)
      Run(X, Y - Half, Y + Half);
  }
  // The lines in Ink, each with Ink's alpha, on a transparent image.
  QImage Image(QColor Ink) const {
    QImage Result(FWidth, FHeight, QImage::Format_ARGB32_Premultiplied);
    // One premultiplied colour per possible count, so that each pixel below is a single table
    // lookup.
    std::vector<QRgb> Shades(MaxCount + 1);
    const double Clear = 1 - Ink.alphaF();
    for (int Count = 0; Count <= MaxCount; ++Count) {
      QColor Shade = Ink;
      // With Ink's alpha 0.2, three lines give 1 - 0.8^3 = 0.488; a count of 0 gives a fully
      // transparent pixel.
      Shade.setAlphaF(static_cast<float>(1 - std::pow(Clear, Count)));
      Shades[static_cast<std::size_t>(Count)] = qPremultiply(Shade.rgba());
    }
    for (int Y = 0; Y < FHeight; ++Y) {
      auto* Line = reinterpret_cast<QRgb*>(Result.scanLine(Y));
      for (int X = 0; X < FWidth; ++X)
        Line[X] = Shades[FCounts[static_cast<std::size_t>(Y * FWidth + X)]];
    }
    return Result;
  }

private:
  // Without SSE 4.1 std::floor is a call; this runs for every column of every line.
  static int Floor(double Value) {
    // Casting truncates toward zero; for negatives it steps one lower, so -1.5 gives -1, which is
    // above -1.5, and then -2.
    const int Whole = static_cast<int>(Value);
    return Whole > Value ? Whole - 1 : Whole;
  }

  // The pixels of column X from height Top to Bottom.
  void Run(int X, double Top, double Bottom) {
    // Columns outside the image are skipped; rows are clipped next, and a run that lies wholly
    // outside them counts nothing.
    if (X < 0 || X >= FWidth)
      return;
    const int From = std::max(0, Floor(Top));
    const int To = std::min(FHeight - 1, Floor(Bottom));
    // Starts at pixel (X, From) and walks down the column one image width per row.
    std::uint16_t* Count = FCounts.data() + static_cast<std::ptrdiff_t>(From) * FWidth + X;
    for (int Row = From; Row <= To; ++Row, Count += FWidth)
      if (*Count < MaxCount)
        ++*Count;
  }

  // Past this many lines a pixel is as dark as it gets.
  static constexpr int MaxCount = 1023;
  int FWidth;
  int FHeight;
  // Lines per pixel, indexed Y * FWidth + X.
  std::vector<std::uint16_t> FCounts;
};

// P is projected onto AB with T clamped to the segment's ends; a segment of zero length measures
// from A.
double SquaredDistanceToSegment(QPointF P, QPointF A, QPointF B) {
  const QPointF AB = B - A;
  const double Length = QPointF::dotProduct(AB, AB);
  const double T = Length > 0 ? std::clamp(QPointF::dotProduct(P - A, AB) / Length, 0.0, 1.0) : 0;
  const QPointF D = P - (A + T * AB);
  return QPointF::dotProduct(D, D);
}

} // namespace

double TParallelCoordinatesView::TAxisMap::Y(double Value) const {
  // The axis' beyond value goes to its own mark above the scale, checked before finiteness, so
  // even an infinite beyond value gets a place.
  if (Beyond && Value == *Beyond)
    return BeyondY;
  // Any other non-finite value has no place and gives NaN.
  return std::isfinite(Value) ? Offset + Scale * Value : NaN;
}

// Strong focus takes the arrow and Escape keys; mouse tracking lets mouseMoveEvent change the
// cursor over an axis with no button down.
TParallelCoordinatesView::TParallelCoordinatesView(QWidget* Parent) : QWidget(Parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAutoFillBackground(true);
  QPalette P = palette();
  P.setColor(QPalette::Window, Qt::white);
  setPalette(P);
  setAccessibleName("Parallel coordinates");
  FEmptyText = "No rows to show";
  DescribeForAccessibility();
}

// Any change of axes drops every row, brush and drag in progress; ClearRows comes last because it
// sizes FMin and FMax from FAxes.
void TParallelCoordinatesView::SetAxes(std::vector<TParallelAxis> Axes) {
  FAxes = std::move(Axes);
  FColumns.assign(FAxes.size(), {});
  FBrushes.assign(FAxes.size(), std::nullopt);
  FDragAxis = -1;
  ClearRows();
}

const TParallelAxis& TParallelCoordinatesView::Axis(int Index) const {
  return FAxes.at(static_cast<std::size_t>(Index));
}

// Values holds whole rows one after another, AxisCount values per row.
void TParallelCoordinatesView::SetRows(std::span<const double> Values) {
  ClearRows();
  AppendRows(Values);
}

void TParallelCoordinatesView::ClearRows() {
  // Swapping with an empty vector frees the memory, which clear would keep.
  for (std::vector<double>& Column : FColumns)
    std::vector<double>().swap(Column);
  // Min above max marks an axis that has no values yet; Range and Relayout check that. Brushes are
  // kept.
  FMin.assign(FAxes.size(), std::numeric_limits<double>::infinity());
  FMax.assign(FAxes.size(), -std::numeric_limits<double>::infinity());
  FRowCount = 0;
  FStrong.clear();
  FStrongRows.clear();
  FPasses.clear();
  FPassingCount = 0;
  FSelected = -1;
  RowsChanged();
}

void TParallelCoordinatesView::AppendRows(std::span<const double> Values) {
  const std::size_t Axes = FAxes.size();
  if (Axes == 0)
    return;
  // Values must hold whole rows only.
  Q_ASSERT(Values.size() % Axes == 0);
  const std::size_t Added = Values.size() / Axes;
  for (std::size_t A = 0; A < Axes; ++A) {
    std::vector<double>& Column = FColumns[A];
    // Capacity grows by at least half each time, so rows arriving in many small calls do not
    // reallocate every time.
    Column.reserve(std::max(Column.size() + Added, Column.capacity() * 3 / 2));
    for (std::size_t R = 0; R < Added; ++R) {
      const double V = Values[R * Axes + A];
      Column.push_back(V);
      // Missing and beyond values are stored but do not stretch the axis' range.
      if (std::isfinite(V) && !IsBeyond(static_cast<int>(A), V)) {
        FMin[A] = std::min(FMin[A], V);
        FMax[A] = std::max(FMax[A], V);
      }
    }
  }
  const int First = FRowCount;
  FRowCount += static_cast<int>(Added);
  // New rows start as not strong and passing, then are tested against the brushes already set, so
  // streamed rows obey the current filter.
  FStrong.resize(static_cast<std::size_t>(FRowCount), 0);
  FPasses.resize(static_cast<std::size_t>(FRowCount), 1);
  for (int Row = First; Row < FRowCount; ++Row) {
    for (std::size_t A = 0; A < Axes; ++A)
      if (FBrushes[A] && !Passes(Row, static_cast<int>(A), *FBrushes[A])) {
        FPasses[static_cast<std::size_t>(Row)] = 0;
        break;
      }
    FPassingCount += FPasses[static_cast<std::size_t>(Row)];
  }
  RowsChanged();
}

// at() throws for a row or axis out of range.
double TParallelCoordinatesView::Value(int Row, int Axis) const {
  return FColumns.at(static_cast<std::size_t>(Axis)).at(static_cast<std::size_t>(Row));
}

// Replaces the whole strong set. Out-of-range rows and repeats are dropped; FStrongRows keeps the
// rest in first-given order, which is both the order they are drawn in and the order RowAt checks
// them.
void TParallelCoordinatesView::SetStrongRows(std::span<const int> Rows) {
  FStrong.assign(static_cast<std::size_t>(FRowCount), 0);
  FStrongRows.clear();
  for (const int Row : Rows)
    if (Row >= 0 && Row < FRowCount && !FStrong[static_cast<std::size_t>(Row)]) {
      FStrong[static_cast<std::size_t>(Row)] = 1;
      FStrongRows.push_back(Row);
    }
  FRowsImageValid = false;
  update();
}

bool TParallelCoordinatesView::IsStrong(int Row) const {
  return Row >= 0 && Row < FRowCount && FStrong[static_cast<std::size_t>(Row)];
}

// Only the cached rows image is rebuilt; layout and filter stay as they are.
void TParallelCoordinatesView::SetFaintRowLimit(int Limit) {
  FFaintRowLimit = Limit;
  FRowsImageValid = false;
  update();
}

// An axis number out of range makes StrongColor give every strong row the ramp's last colour.
void TParallelCoordinatesView::SetColorAxis(int Axis) {
  FColorAxis = Axis;
  FRowsImageValid = false;
  update();
}

void TParallelCoordinatesView::SetEmptyText(const QString& Text) {
  FEmptyText = Text;
  update();
}

// Rows move each axis' range, and with it ticks, label widths and the scales, so layout is redone
// too.
void TParallelCoordinatesView::RowsChanged() {
  FLayoutValid = false;
  FRowsImageValid = false;
  DescribeForAccessibility();
  update();
}

// Brushes

std::optional<TParallelBrush> TParallelCoordinatesView::Brush(int Axis) const {
  return FBrushes.at(static_cast<std::size_t>(Axis));
}

// Sets a brush from code: every row is filtered again, but OnBrushChanged is not called; only the
// user's actions call it.
void TParallelCoordinatesView::SetBrush(int Axis, const TParallelBrush& Brush) {
  FBrushes.at(static_cast<std::size_t>(Axis)) = Brush;
  Refilter();
}

void TParallelCoordinatesView::ClearBrush(int Axis) {
  FBrushes.at(static_cast<std::size_t>(Axis)).reset();
  Refilter();
}

void TParallelCoordinatesView::ClearBrushes() {
  std::fill(FBrushes.begin(), FBrushes.end(), std::nullopt);
  Refilter();
}

bool TParallelCoordinatesView::HasBrushes() const {
  return std::any_of(FBrushes.begin(), FBrushes.end(), [](const auto& B) { return B.has_value(); });
}

bool TParallelCoordinatesView::RowPasses(int Row) const {
  return Row >= 0 && Row < FRowCount && FPasses[static_cast<std::size_t>(Row)];
}

// A beyond value passes only when the brush includes Beyond; a missing value never passes; any
// other value must lie in Low to High, both ends included, where an infinite end leaves that side
// open.
bool TParallelCoordinatesView::Passes(int Row, int Axis, const TParallelBrush& Brush) const {
  const double V = FColumns[static_cast<std::size_t>(Axis)][static_cast<std::size_t>(Row)];
  if (IsBeyond(Axis, V))
    return Brush.Beyond;
  return std::isfinite(V) && Brush.Low <= V && V <= Brush.High;
}

// A row passes only when every brush lets it through; once a row fails, later brushes skip it.
void TParallelCoordinatesView::Refilter() {
  std::fill(FPasses.begin(), FPasses.end(), 1);
  for (int A = 0; A < AxisCount(); ++A)
    if (const auto& B = FBrushes[static_cast<std::size_t>(A)])
      for (int Row = 0; Row < FRowCount; ++Row)
        if (FPasses[static_cast<std::size_t>(Row)] && !Passes(Row, A, *B))
          FPasses[static_cast<std::size_t>(Row)] = 0;
  FPassingCount = static_cast<int>(std::count(FPasses.begin(), FPasses.end(), 1));
  FRowsImageValid = false;
  DescribeForAccessibility();
  update();
}

bool TParallelCoordinatesView::Highlighted(int Row) const {
  // FaintRowsShown decides whether non-strong rows count; RowPasses runs first, so FStrong is read
  // only for a row in range.
  return RowPasses(Row) && (FStrong[static_cast<std::size_t>(Row)] || FaintRowsShown());
}

// Selection

void TParallelCoordinatesView::SetSelectedRow(int Row) {
  // A row out of range clears the selection; nothing is called back.
  FSelected = Row >= 0 && Row < FRowCount ? Row : -1;
  update();
}

// FSelected is what OnRowSelected receives, so a row out of range reaches it as -1.
void TParallelCoordinatesView::SelectByUser(int Row) {
  SetSelectedRow(Row);
  if (OnRowSelected)
    OnRowSelected(FSelected);
}

void TParallelCoordinatesView::StepSelection(int Direction) {
  // With nothing selected, Down starts at row 0 (-1 + 1) and Up at the last row. Rows that are not
  // Highlighted are skipped, and the walk stops at either end without wrapping.
  for (int Row = FSelected < 0 && Direction < 0 ? FRowCount - 1 : FSelected + Direction;
       Row >= 0 && Row < FRowCount; Row += Direction)
    if (Highlighted(Row)) {
      SelectByUser(Row);
      return;
    }
}

void TParallelCoordinatesView::DescribeForAccessibility() {
  setAccessibleDescription(QString("%1 rows over %2 axes, %3 inside the brushes")
                               .arg(FRowCount)
                               .arg(AxisCount())
                               .arg(FPassingCount));
}

// Geometry

bool TParallelCoordinatesView::IsBeyond(int Axis, double Value) const {
  // Exact equality: only a value stored as exactly the beyond value counts.
  const std::optional<double>& Beyond = FAxes[static_cast<std::size_t>(Axis)].Beyond;
  return Beyond && Value == *Beyond;
}

TParallelCoordinatesView::TRange TParallelCoordinatesView::Range(int Axis) const {
  const auto A = static_cast<std::size_t>(Axis);
  // An axis with no values gives a default TRange.
  if (A >= FMin.size() || FMin[A] > FMax[A])
    return {};
  if (FMin[A] < FMax[A])
    return {FMin[A], FMax[A]};
  // One value alone sits mid-axis.
  const double Pad = FAxes[A].WholeNumbers || FMin[A] == 0 ? 1 : std::fabs(FMin[A]) / 10;
  return {FMin[A] - Pad, FMax[A] + Pad};
}

const TParallelCoordinatesView::TLayout& TParallelCoordinatesView::Layout() const {
  // Layout is built only when asked for after something made it stale, and is reused until then.
  if (!FLayoutValid)
    Relayout();
  return FLayout;
}

void TParallelCoordinatesView::Relayout() const {
  TLayout& L = FLayout;
  L = TLayout();
  // Marked valid before building, since the helpers called below may ask for Layout again.
  FLayoutValid = true;
  const int Count = AxisCount();
  const double Width = width();
  const double Height = height();
  const QFontMetricsF TitleMetrics(font());
  const QFontMetricsF TickMetrics(TickFont(font()));
  const double TickHeight = TickMetrics.height();

  // Ticks about two and a half lines apart on the height left under titles of two lines.
  const double ScaleGuess = Height - 2 * TitleMetrics.lineSpacing() - 3 * TickHeight;
  const int TickCount = std::max(2, static_cast<int>(ScaleGuess / (2.5 * TickHeight)));
  L.Ticks.resize(static_cast<std::size_t>(Count));
  for (int A = 0; A < Count; ++A)
    if (FMin[static_cast<std::size_t>(A)] <= FMax[static_cast<std::size_t>(A)]) {
      const TRange R = Range(A);
      L.Ticks[static_cast<std::size_t>(A)] =
          RoundTicks(R.Low, R.High, TickCount, FAxes[static_cast<std::size_t>(A)].WholeNumbers);
    }

  // Each axis in the middle of a column of its own; the first one's labels need room on its left.
  const double Column = Width / std::max(1, Count);
  double FirstLabels = 0;
  if (Count > 0) {
    // Widest tick label of the first axis, and its beyond label when it has one, so none is cut at
    // the left edge.
    for (const double Tick : L.Ticks[0])
      FirstLabels = std::max(FirstLabels, TickMetrics.horizontalAdvance(TickText(0, Tick)));
    if (FAxes[0].Beyond)
      FirstLabels = std::max(FirstLabels, TickMetrics.horizontalAdvance(FAxes[0].BeyondLabel));
  }
  // With width 800, four axes and 40-pixel labels: Column 200, Left = max(100, 52) = 100, Right
  // 100, so the axes sit at 100, 300, 500 and 700. A single axis sits in the middle unless its
  // labels need more.
  const double Left = std::max(Column / 2, FirstLabels + 12);
  const double Right = Column / 2;
  for (int A = 0; A < Count; ++A)
    L.X.push_back(Count == 1 ? std::max(Left, Width / 2)
                             : Left + A * (Width - Left - Right) / (Count - 1));
  const double Spacing = Count > 1 ? L.X[1] - L.X[0] : Width;
  // A title may use the gap between two axes less 8 pixels, but is never narrower than 24.
  L.TitleWidth = std::max(24.0, Spacing - 8);

  int Lines = 1;
  for (const TParallelAxis& Axis : FAxes) {
    // Titles wrap to at most three lines; the tallest sets where all the scales begin.
    L.TitleLines.push_back(WrapWords(Axis.Title, TitleMetrics, L.TitleWidth, 3));
    Lines = std::max(Lines, static_cast<int>(L.TitleLines.back().size()));
  }
  L.TitleBottom = 4 + Lines * TitleMetrics.lineSpacing();
  const bool AnyBeyond = std::any_of(FAxes.begin(), FAxes.end(),
                                     [](const TParallelAxis& A) { return A.Beyond.has_value(); });
  // The beyond mark lies just under the titles. Only when some axis has one does the scale start
  // lower, leaving room for the beyond label under the mark; the scale is always at least 20
  // pixels tall, even in a short widget.
  L.BeyondY = L.TitleBottom + 6 + TickHeight / 2;
  L.ScaleTop = AnyBeyond ? L.BeyondY + 1.5 * TickHeight + 4 : L.BeyondY;
  L.ScaleBottom = std::max(L.ScaleTop + 20, Height - TickHeight / 2 - 6);
}

TParallelCoordinatesView::TAxisMap TParallelCoordinatesView::Map(int Axis) const {
  const TLayout& L = Layout();
  const TRange R = Range(Axis);
  const TParallelAxis& A = FAxes[static_cast<std::size_t>(Axis)];
  TAxisMap M;
  M.X = L.X[static_cast<std::size_t>(Axis)];
  M.BeyondY = L.BeyondY;
  M.Beyond = A.Beyond;
  const double Span = L.ScaleBottom - L.ScaleTop;
  // Y = Offset + Scale * value. With range 0 to 10 and the scale from 50 to 250 on a
  // higher-is-better axis, Scale is -20 and Offset 250, so 10 lands at 50 and 0 at 250; otherwise
  // the low end goes on top.
  M.Scale = (A.HigherIsBetter ? -Span : Span) / (R.High - R.Low);
  M.Offset = (A.HigherIsBetter ? L.ScaleBottom : L.ScaleTop) - M.Scale * R.Low;
  return M;
}

// One map per axis, so painting works out each axis' map once and not per row.
std::vector<TParallelCoordinatesView::TAxisMap> TParallelCoordinatesView::Maps() const {
  std::vector<TAxisMap> Result;
  for (int A = 0; A < AxisCount(); ++A)
    Result.push_back(Map(A));
  return Result;
}

double TParallelCoordinatesView::AxisX(int Axis) const {
  return Layout().X.at(static_cast<std::size_t>(Axis));
}

double TParallelCoordinatesView::ValueY(int Axis, double Value) const {
  return Map(Axis).Y(Value);
}

QPointF TParallelCoordinatesView::RowPoint(int Row, int Axis) const {
  return QPointF(AxisX(Axis), ValueY(Axis, Value(Row, Axis)));
}

// Axes with a beyond value reach up to its mark; others start at the scale.
double TParallelCoordinatesView::AxisTop(int Axis) const {
  const TLayout& L = Layout();
  return FAxes.at(static_cast<std::size_t>(Axis)).Beyond ? L.BeyondY : L.ScaleTop;
}

double TParallelCoordinatesView::ScaleTop() const {
  return Layout().ScaleTop;
}

double TParallelCoordinatesView::ScaleBottom() const {
  return Layout().ScaleBottom;
}

double TParallelCoordinatesView::ScaleValue(int Axis, double Y) const {
  const TAxisMap M = Map(Axis);
  const TLayout& L = Layout();
  // Inverse of TAxisMap::Y; heights past the scale read as its ends.
  return (std::clamp(Y, L.ScaleTop, L.ScaleBottom) - M.Offset) / M.Scale;
}

double TParallelCoordinatesView::BrushEndY(int Axis, double Value) const {
  const TLayout& L = Layout();
  // Infinite brush ends are clamped to huge finite values first, because Y gives NaN for a
  // non-finite value; the result is then held to the scale, so an open end sits at the scale's
  // end.
  const double Y = Map(Axis).Y(std::clamp(Value, -1e300, 1e300));
  return std::clamp(Y, L.ScaleTop, L.ScaleBottom);
}

int TParallelCoordinatesView::AxisAt(QPointF Pixel) const {
  // Without rows an axis has no scale to brush.
  if (FRowCount == 0)
    return -1;
  const TLayout& L = Layout();
  for (int A = 0; A < AxisCount(); ++A)
    if (std::fabs(Pixel.x() - L.X[static_cast<std::size_t>(A)]) <= AxisReach &&
        Pixel.y() >= AxisTop(A) - AxisReach && Pixel.y() <= L.ScaleBottom + AxisReach)
      return A;
  return -1;
}

TParallelBrush TParallelCoordinatesView::BrushOfDrag(int Axis, double Y1, double Y2) const {
  const TLayout& L = Layout();
  const double Top = std::min(Y1, Y2);
  const double Bottom = std::max(Y1, Y2);
  const TParallelAxis& A = FAxes[static_cast<std::size_t>(Axis)];
  TParallelBrush Brush;
  // The beyond value counts once the drag reaches halfway to its mark.
  Brush.Beyond = A.Beyond && Top <= (L.BeyondY + L.ScaleTop) / 2;
  // A drag wholly above the scale selects only the beyond value. The ends are swapped; a brush
  // whose Low is above High has no scale part for DrawBrushes and lets no scale value through
  // Passes.
  if (Bottom < L.ScaleTop) {
    std::swap(Brush.Low, Brush.High);
    return Brush;
  }
  // An end dragged to the scale's end or past it stays open, so that rows still streaming in
  // beyond the present scale are kept.
  const double Infinity = std::numeric_limits<double>::infinity();
  // On a higher-is-better axis the top end means larger values, so it opens to +infinity; on a
  // lower-is-better axis, to -infinity.
  const double TopValue =
      Top <= L.ScaleTop ? (A.HigherIsBetter ? Infinity : -Infinity) : ScaleValue(Axis, Top);
  const double BottomValue = Bottom >= L.ScaleBottom ? (A.HigherIsBetter ? -Infinity : Infinity)
                                                     : ScaleValue(Axis, Bottom);
  // Top and bottom swap meaning with the axis' direction, so the ends are sorted by value.
  Brush.Low = std::min(TopValue, BottomValue);
  Brush.High = std::max(TopValue, BottomValue);
  return Brush;
}

int TParallelCoordinatesView::RowAt(QPointF Pixel) const {
  const int Count = AxisCount();
  if (Count == 0 || FRowCount == 0)
    return -1;
  const TLayout& L = Layout();
  if (Pixel.x() < L.X.front() - LineReach || Pixel.x() > L.X.back() + LineReach)
    return -1;
  // The segment under the pixel: between axis Segment and the next (one axis: the axis alone).
  int Segment = 0;
  // The first axis whose X is not left of the pixel ends the segment, capped at the last pair.
  // With axes at 100, 300, 500 and 700, x = 420 passes 300 but not 500, so the segment is from
  // axis 1 to axis 2.
  while (Segment + 2 < Count && Pixel.x() > L.X[static_cast<std::size_t>(Segment + 1)])
    ++Segment;
  const TAxisMap First = Map(Segment);
  const TAxisMap Second = Map(std::min(Segment + 1, Count - 1));
  const std::vector<double>& FirstColumn = FColumns[static_cast<std::size_t>(Segment)];
  const std::vector<double>& SecondColumn =
      FColumns[static_cast<std::size_t>(std::min(Segment + 1, Count - 1))];
  auto Distance = [&](int Row) {
    const QPointF A(First.X, First.Y(FirstColumn[static_cast<std::size_t>(Row)]));
    const QPointF B(Second.X, Second.Y(SecondColumn[static_cast<std::size_t>(Row)]));
    // A segment with a missing end can never be hit.
    if (std::isnan(A.y()) || std::isnan(B.y()))
      return std::numeric_limits<double>::infinity();
    return SquaredDistanceToSegment(Pixel, A, B);
  };
  const double Reach = LineReach * LineReach;
  int Best = -1;
  // Only lines within LineReach pixels count, since distances are compared squared.
  double BestDistance = Reach;
  // Strong lines lie on top: they answer first.
  for (const int Row : FStrongRows)
    if (FPasses[static_cast<std::size_t>(Row)]) {
      const double D = Distance(Row);
      // "<=" lets a later strong row at the same distance win; later ones are drawn over earlier
      // ones.
      if (D <= BestDistance) {
        Best = Row;
        BestDistance = D;
      }
    }
  // A strong row wins over any non-strong one, and non-strong rows are searched only when
  // FaintRowsShown.
  if (Best >= 0 || !FaintRowsShown())
    return Best;
  for (int Row = 0; Row < FRowCount; ++Row)
    if (FPasses[static_cast<std::size_t>(Row)] && !FStrong[static_cast<std::size_t>(Row)]) {
      const double D = Distance(Row);
      if (D < BestDistance) {
        Best = Row;
        BestDistance = D;
      }
    }
  return Best;
}

// Texts

QString TParallelCoordinatesView::TickText(int Axis, double Value) const {
  const TParallelAxis& A = FAxes[static_cast<std::size_t>(Axis)];
  // Axis' own Label when it has one, else the short number form.
  return A.Label ? A.Label(Value) : ShortNumber(Value);
}

QString TParallelCoordinatesView::RowText(int Row) const {
  QStringList Lines;
  if (RowName)
    Lines << RowName(Row);
  for (int Axis = 0; Axis < AxisCount(); ++Axis) {
    const TParallelAxis& A = FAxes[static_cast<std::size_t>(Axis)];
    const double V = Value(Row, Axis);
    QString Text;
    // Order of choice: the beyond label, a dash for a missing value, the axis' ValueText, its
    // Label, and last the number with 12 significant digits and the user's separator.
    if (IsBeyond(Axis, V))
      Text = A.BeyondLabel;
    else if (!std::isfinite(V))
      Text = QString::fromUtf8("\u2013");
    else if (A.ValueText)
      Text = A.ValueText(V);
    else if (A.Label)
      Text = A.Label(V);
    else
      Text = QString::number(V, 'g', 12).replace('.', QChar(UserDecimalSeparator()));
    Lines << A.Title + ": " + Text;
  }
  return Lines.join('\n');
}

// Painting

QColor TParallelCoordinatesView::StrongColor(int Row, const std::vector<TAxisMap>& Maps) const {
  // With no usable colour axis, every strong row takes the ramp's last colour.
  if (FColorAxis < 0 || FColorAxis >= AxisCount())
    return StrongRamp.back();
  const TLayout& L = Layout();
  const double Y = Maps[static_cast<std::size_t>(FColorAxis)].Y(Value(Row, FColorAxis));
  // From 0 at the worse end to 1 at the top; a missing value mid-way.
  const double T = std::isnan(Y)
                       ? 0.5
                       : std::clamp((L.ScaleBottom - Y) / (L.ScaleBottom - L.ScaleTop), 0.0, 1.0);
  const double At = T * (StrongRamp.size() - 1);
  const auto I = std::min(static_cast<std::size_t>(At), StrongRamp.size() - 2);
  const double F = At - static_cast<double>(I);
  const QColor& A = StrongRamp[I];
  const QColor& B = StrongRamp[I + 1];
  auto Mix = [F](int From, int To) {
    return static_cast<int>(std::lround(From + (To - From) * F));
  };
  return QColor(Mix(A.red(), B.red()), Mix(A.green(), B.green()), Mix(A.blue(), B.blue()));
}

void TParallelCoordinatesView::RowSegments(int Row, const std::vector<TAxisMap>& Maps,
                                           QVarLengthArray<QLineF, 16>& Lines) const {
  // Lines is cleared and filled again, so one buffer serves every row; a missing value breaks the
  // row there instead of joining across it.
  Lines.clear();
  QPointF Previous(NaN, NaN);
  for (std::size_t A = 0; A < Maps.size(); ++A) {
    const QPointF P(Maps[A].X, Maps[A].Y(FColumns[A][static_cast<std::size_t>(Row)]));
    if (!std::isnan(P.y()) && !std::isnan(Previous.y()))
      Lines.append(QLineF(Previous, P));
    Previous = P;
  }
}

// Counts the lines of rows whose strong and passing flags both match, in device pixels (scaled by
// Ratio); the image keeps Ratio so it paints at the widget's logical size.
QImage TParallelCoordinatesView::CountedRows(bool Strong, bool Passing, QColor Ink, qreal Ratio,
                                             QSize Pixels) const {
  const std::vector<TAxisMap> M = Maps();
  TLineCounts Counts(Pixels);
  QVarLengthArray<QLineF, 16> Lines;
  for (int Row = 0; Row < FRowCount; ++Row)
    if (static_cast<bool>(FStrong[static_cast<std::size_t>(Row)]) == Strong &&
        static_cast<bool>(FPasses[static_cast<std::size_t>(Row)]) == Passing) {
      RowSegments(Row, M, Lines);
      for (const QLineF& Line : Lines)
        Counts.Add(Line.p1() * Ratio, Line.p2() * Ratio);
    }
  QImage Image = Counts.Image(Ink);
  Image.setDevicePixelRatio(Ratio);
  return Image;
}

void TParallelCoordinatesView::DrawRows(QPainter& Painter, qreal Ratio, QSize Pixels) const {
  // Layers bottom to top: non-strong passing rows, strong rows that fail a brush in DimmedInk,
  // then strong passing rows in colour. Non-strong rows that fail a brush are not drawn.
  if (FaintRowsShown()) {
    // Fewer lines each stand out more; many build up where they crowd.
    const int Alpha =
        std::clamp(static_cast<int>(1200 / std::sqrt(std::max(1, FPassingCount))), 14, 72);
    QColor Ink = FaintInk;
    Ink.setAlpha(Alpha);
    Painter.drawImage(QPointF(0, 0), CountedRows(false, true, Ink, Ratio, Pixels));
  }
  Painter.drawImage(QPointF(0, 0), CountedRows(true, false, DimmedInk, Ratio, Pixels));
  // Strong rows one segment at a time with flat ends: a wide smoothed polyline costs far more for
  // its joins, and round ends more still. While a brush is dragged they are drawn unsmoothed, at a
  // tenth of the cost, so that a large front follows the mouse.
  const std::vector<TAxisMap> M = Maps();
  QVarLengthArray<QLineF, 16> Lines;
  Painter.setRenderHint(QPainter::Antialiasing, !(FDragAxis >= 0 && FDragMoved));
  for (const int Row : FStrongRows)
    if (FPasses[static_cast<std::size_t>(Row)]) {
      Painter.setPen(QPen(StrongColor(Row, M), 2, Qt::SolidLine, Qt::FlatCap));
      RowSegments(Row, M, Lines);
      Painter.drawLines(Lines.data(), static_cast<int>(Lines.size()));
    }
}

void TParallelCoordinatesView::DrawAxes(QPainter& Painter) const {
  const TLayout& L = Layout();
  const QFont Tick = TickFont(font());
  const QFontMetricsF TickMetrics(Tick);
  const QFontMetricsF TitleMetrics(font());
  const double TickHeight = TickMetrics.height();
  for (int A = 0; A < AxisCount(); ++A) {
    const TParallelAxis& Axis = FAxes[static_cast<std::size_t>(A)];
    const double X = L.X[static_cast<std::size_t>(A)];
    Painter.setPen(QPen(AxisInk, 1));
    Painter.drawLine(QPointF(X, L.ScaleTop), QPointF(X, L.ScaleBottom));
    // Tick labels use the room left of the axis, at least 40 pixels, and end 6 pixels short of it.
    const double LabelWidth = std::max(40.0, X - 4);
    auto LabelBox = [&](double Y) {
      return QRectF(X - 6 - LabelWidth, Y - TickHeight / 2, LabelWidth, TickHeight);
    };
    Painter.setFont(Tick);
    if (Axis.Beyond) {
      // The beyond mark stands apart from the scale, across a dotted gap.
      Painter.setPen(QPen(AxisInk, 1, Qt::DotLine));
      Painter.drawLine(QPointF(X, L.BeyondY), QPointF(X, L.ScaleTop));
      Painter.setPen(QPen(AxisInk, 1));
      Painter.drawLine(QPointF(X - 4, L.BeyondY), QPointF(X, L.BeyondY));
      QFont Italic = Tick;
      Italic.setItalic(true);
      Painter.setFont(Italic);
      Painter.setPen(TickInk);
      // Just under its mark: rows that are beyond on neighbouring axes run level through the mark.
      DrawLabel(Painter, LabelBox(L.BeyondY + TickHeight / 2 + 1),
                Qt::AlignRight | Qt::AlignVCenter, Axis.BeyondLabel);
      Painter.setFont(Tick);
    }
    // Without rows the ranges are empty and no ticks exist.
    if (FRowCount > 0) {
      const TAxisMap M = Map(A);
      for (const double Value : L.Ticks[static_cast<std::size_t>(A)]) {
        const double Y = M.Y(Value);
        Painter.setPen(QPen(AxisInk, 1));
        Painter.drawLine(QPointF(X - 4, Y), QPointF(X, Y));
        Painter.setPen(TickInk);
        DrawLabel(Painter, LabelBox(Y), Qt::AlignRight | Qt::AlignVCenter, TickText(A, Value));
      }
    }
    // The title's lines end just above the axis, inside the widget.
    Painter.setFont(font());
    Painter.setPen(TitleInk);
    const QStringList& Lines = L.TitleLines[static_cast<std::size_t>(A)];
    const double LineHeight = TitleMetrics.lineSpacing();
    // The title is centred on its axis but held inside the widget, at least 2 pixels from each
    // edge.
    const double Left =
        std::clamp(X - L.TitleWidth / 2, 2.0, std::max(2.0, width() - 2 - L.TitleWidth));
    for (int I = 0; I < Lines.size(); ++I) {
      // Lines stack upward so the last one ends at TitleBottom: with two lines, the first starts
      // two line heights above it.
      const double Top = L.TitleBottom - static_cast<double>(Lines.size() - I) * LineHeight;
      Painter.drawText(QRectF(Left, Top, L.TitleWidth, LineHeight),
                       Qt::AlignHCenter | Qt::AlignVCenter, Lines[I]);
    }
  }
}

void TParallelCoordinatesView::DrawBrushes(QPainter& Painter) const {
  const TLayout& L = Layout();
  const QFont Tick = TickFont(font());
  const double TickHeight = QFontMetricsF(Tick).height();
  Painter.setFont(Tick);
  for (int A = 0; A < AxisCount(); ++A) {
    const std::optional<TParallelBrush>& B = FBrushes[static_cast<std::size_t>(A)];
    if (!B)
      continue;
    // A brush whose Low is above High holds only the beyond value.
    const bool HasScale = B->Low <= B->High;
    double Top = NaN, Bottom = NaN;
    if (HasScale) {
      const double Y1 = BrushEndY(A, B->Low);
      const double Y2 = BrushEndY(A, B->High);
      Top = std::min(Y1, Y2);
      Bottom = std::max(Y1, Y2);
    }
    // Labels are read back from the clamped bar ends, so an open end shows the scale's end value,
    // not infinity.
    QString TopText = HasScale ? TickText(A, ScaleValue(A, Top)) : QString();
    const QString BottomText = HasScale ? TickText(A, ScaleValue(A, Bottom)) : QString();
    // With Beyond the bar reaches up to the beyond mark and its top label is the beyond label; a
    // brush of the beyond value alone covers only the mark.
    if (B->Beyond && FAxes[static_cast<std::size_t>(A)].Beyond) {
      Top = L.BeyondY - TickHeight / 2;
      if (!HasScale)
        Bottom = L.BeyondY + TickHeight / 2;
      TopText = FAxes[static_cast<std::size_t>(A)].BeyondLabel;
    }
    // No scale part and no beyond mark on this axis: nothing to draw.
    if (std::isnan(Top))
      continue;
    const double X = L.X[static_cast<std::size_t>(A)];
    const QRectF Bar(X - 6, Top, 12, std::max(2.0, Bottom - Top));
    QColor Fill = BrushInk;
    Fill.setAlpha(60);
    Painter.setPen(QPen(BrushInk, 1));
    Painter.setBrush(Fill);
    Painter.drawRect(Bar);
    Painter.setBrush(Qt::NoBrush);
    // The range beside the bar: its ends at its ends, or both in one line on a short bar.
    Painter.setPen(BrushText);
    // Text starts right of the bar but at least 60 pixels from the right edge.
    const double TextLeft = std::min(X + 9, width() - 60.0);
    const double TextWidth = std::max(56.0, width() - TextLeft - 2);
    // One label for a beyond-only brush or equal ends; a bar too short for two labels shows "top –
    // bottom" in one line.
    if (BottomText.isEmpty() || TopText == BottomText)
      DrawLabel(Painter, QRectF(TextLeft, Bar.center().y() - TickHeight / 2, TextWidth, TickHeight),
                Qt::AlignLeft | Qt::AlignVCenter, TopText);
    else if (Bar.height() < 2 * TickHeight + 2)
      DrawLabel(Painter, QRectF(TextLeft, Bar.center().y() - TickHeight / 2, TextWidth, TickHeight),
                Qt::AlignLeft | Qt::AlignVCenter,
                TopText + QString::fromUtf8(" \u2013 ") + BottomText);
    else {
      DrawLabel(Painter, QRectF(TextLeft, Bar.top(), TextWidth, TickHeight),
                Qt::AlignLeft | Qt::AlignVCenter, TopText);
      DrawLabel(Painter, QRectF(TextLeft, Bar.bottom() - TickHeight, TextWidth, TickHeight),
                Qt::AlignLeft | Qt::AlignVCenter, BottomText);
    }
  }
}

void TParallelCoordinatesView::DrawSelected(QPainter& Painter) const {
  // The selected row is drawn even when it fails a brush.
  if (FSelected < 0)
    return;
  QVarLengthArray<QLineF, 16> Lines;
  RowSegments(FSelected, Maps(), Lines);
  Painter.setRenderHint(QPainter::Antialiasing);
  // On a white halo, so that it stands out of crowded lines.
  Painter.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
  Painter.drawLines(Lines.data(), static_cast<int>(Lines.size()));
  Painter.setPen(QPen(SelectedInk, 2.5, Qt::SolidLine, Qt::RoundCap));
  Painter.drawLines(Lines.data(), static_cast<int>(Lines.size()));
  Painter.setBrush(SelectedInk);
  Painter.setPen(QPen(Qt::white, 1));
  for (int A = 0; A < AxisCount(); ++A) {
    // Dots mark the row on every axis where it has a value.
    const QPointF P = RowPoint(FSelected, A);
    if (!std::isnan(P.y()))
      Painter.drawEllipse(P, 3.5, 3.5);
  }
  Painter.setBrush(Qt::NoBrush);
}

void TParallelCoordinatesView::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  if (AxisCount() > 0) {
    const qreal Ratio = devicePixelRatioF();
    const QSize Pixels = (QSizeF(size()) * Ratio).toSize();
    // The rows layer is cached in device pixels and rebuilt when stale or when the size in pixels
    // changes, so axes, selection and brushes repaint over it without recounting every line.
    if (!FRowsImageValid || FRowsImage.size() != Pixels) {
      FRowsImage = QPixmap(Pixels);
      FRowsImage.setDevicePixelRatio(Ratio);
      FRowsImage.fill(Qt::transparent);
      QPainter Rows(&FRowsImage);
      DrawRows(Rows, Ratio, Pixels);
      FRowsImageValid = true;
    }
    Painter.drawPixmap(0, 0, FRowsImage);
    DrawAxes(Painter);
    DrawSelected(Painter);
    DrawBrushes(Painter);
  }
  if (FRowCount == 0) {
    Painter.setFont(font());
    Painter.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
    // The empty text sits under the titles when axes exist.
    const double Top = AxisCount() > 0 ? Layout().ScaleTop : 0;
    DrawLabel(Painter, QRectF(0, Top, width(), height() - Top), Qt::AlignCenter, FEmptyText);
  }
  if (hasFocus()) {
    QStyleOptionFocusRect Focus;
    Focus.initFrom(this);
    Focus.rect = rect().adjusted(1, 1, -1, -1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &Focus, &Painter, this);
  }
}

void TParallelCoordinatesView::resizeEvent(QResizeEvent* Event) {
  // A new size moves every axis, so both layout and rows layer are stale.
  FLayoutValid = false;
  FRowsImageValid = false;
  QWidget::resizeEvent(Event);
}

void TParallelCoordinatesView::changeEvent(QEvent* Event) {
  // Fonts set title wrapping, label room and tick spacing.
  if (Event->type() == QEvent::FontChange) {
    FLayoutValid = false;
    FRowsImageValid = false;
  }
  QWidget::changeEvent(Event);
}

// The user

void TParallelCoordinatesView::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(Event);
    return;
  }
  const QPointF At = Event->position();
  // A press on an axis may start a brush drag; the brush before it is kept for Escape and for
  // telling the caller about a change.
  FDragAxis = AxisAt(At);
  if (FDragAxis >= 0) {
    FDragFrom = At.y();
    FDragMoved = false;
    FBrushBeforeDrag = FBrushes[static_cast<std::size_t>(FDragAxis)];
    return;
  }
  const int Row = RowAt(At);
  // A press on empty space keeps the selection.
  if (Row >= 0)
    SelectByUser(Row);
}

void TParallelCoordinatesView::mouseMoveEvent(QMouseEvent* Event) {
  const QPointF At = Event->position();
  if (FDragAxis < 0) {
    // Over an axis the cursor says that a drag brushes.
    if (AxisAt(At) >= 0)
      setCursor(Qt::SizeVerCursor);
    else
      unsetCursor();
    return;
  }
  // A press becomes a drag only after moving DragStart pixels, so a plain click on an axis keeps
  // its brush.
  if (!FDragMoved && std::fabs(At.y() - FDragFrom) < DragStart)
    return;
  FDragMoved = true;
  // The brush runs from the press height to the mouse and rows are filtered again on each move.
  FBrushes[static_cast<std::size_t>(FDragAxis)] = BrushOfDrag(FDragAxis, FDragFrom, At.y());
  Refilter();
}

void TParallelCoordinatesView::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton || FDragAxis < 0) {
    QWidget::mouseReleaseEvent(Event);
    return;
  }
  const int Axis = FDragAxis;
  FDragAxis = -1;
  // A click that never moved changed nothing.
  if (!FDragMoved)
    return;
  // Smoothed again.
  FRowsImageValid = false;
  update();
  // The caller hears only of a brush that ended different from before the drag.
  if (FBrushes[static_cast<std::size_t>(Axis)] != FBrushBeforeDrag && OnBrushChanged)
    OnBrushChanged();
}

void TParallelCoordinatesView::mouseDoubleClickEvent(QMouseEvent* Event) {
  const int Axis = Event->button() == Qt::LeftButton ? AxisAt(Event->position()) : -1;
  if (Axis < 0) {
    // The second press of a quick double click elsewhere is a press like any.
    mousePressEvent(Event);
    return;
  }
  // Cancels the drag that the double click's press would start, so the release that follows is
  // passed on.
  FDragAxis = -1;
  if (!FBrushes[static_cast<std::size_t>(Axis)])
    return;
  ClearBrush(Axis);
  if (OnBrushChanged)
    OnBrushChanged();
}

void TParallelCoordinatesView::keyPressEvent(QKeyEvent* Event) {
  switch (Event->key()) {
  case Qt::Key_Escape:
    // Escape undoes the drag in progress first, else clears every brush, else goes to the parent
    // widget.
    if (FDragAxis >= 0) {
      // Escape during a drag puts the axis' brush back.
      const int Axis = FDragAxis;
      FDragAxis = -1;
      // Restoring the brush from before the drag means the caller is not told of any change.
      FBrushes[static_cast<std::size_t>(Axis)] = FBrushBeforeDrag;
      Refilter();
    } else if (HasBrushes()) {
      ClearBrushes();
      if (OnBrushChanged)
        OnBrushChanged();
    } else {
      QWidget::keyPressEvent(Event);
    }
    return;
  case Qt::Key_Down:
    // Down moves to the next highlighted row, Up to the one before.
    StepSelection(1);
    return;
  case Qt::Key_Up:
    StepSelection(-1);
    return;
  default:
    QWidget::keyPressEvent(Event);
  }
}

bool TParallelCoordinatesView::event(QEvent* Event) {
  // The lambda gives the tooltip for a point: the row under it, else the title above that axis,
  // else an empty TToolTip.
  const bool Answered = AnswerToolTip(this, Event, [this](QPoint At) {
    const int Row = RowAt(At);
    if (Row >= 0)
      return TToolTip{RowText(Row), QRect(At - QPoint(2, 2), QSize(5, 5))};
    // Over a title: the whole title and which end is better.
    const TLayout& L = Layout();
    if (At.y() <= L.TitleBottom)
      for (int A = 0; A < AxisCount(); ++A)
        if (std::fabs(At.x() - L.X[static_cast<std::size_t>(A)]) <= L.TitleWidth / 2) {
          const TParallelAxis& Axis = FAxes[static_cast<std::size_t>(A)];
          return TToolTip{Axis.Title + "\n" +
                              (Axis.HigherIsBetter ? "Higher is better" : "Lower is better") +
                              ": the better end is on top.",
                          QRect()};
        }
    return TToolTip();
  });
  return Answered || QWidget::event(Event);
}
