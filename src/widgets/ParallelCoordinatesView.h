// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QLineF>
#include <QPixmap>
#include <QString>
#include <QVarLengthArray>
#include <QWidget>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <vector>

// One vertical axis of a parallel-coordinates view: a column of figures.
struct TParallelAxis {
  QString Title;
  // The better end of every axis is drawn on top, so that the best rows run along the top.
  bool HigherIsBetter = true;
  // Ticks only on whole numbers (years, counts).
  bool WholeNumbers = false;
  // The text of a tick or a brush's end; none: a short number.
  std::function<QString(double Value)> Label;
  // The text of a row's value in its tooltip; none: Label, else the number in full.
  std::function<QString(double Value)> ValueText;
  // A value that lies past the scale, such as the tipping year of a pathway that holds: kept out
  // of the scale and drawn at the axis' top end, named BeyondLabel.
  std::optional<double> Beyond;
  QString BeyondLabel = "holds";
};

// A brushed range of an axis: the values from Low to High (an infinite end is open; Low above
// High takes none), and the axis' beyond value when Beyond.
struct TParallelBrush {
  double Low = -std::numeric_limits<double>::infinity();
  double High = std::numeric_limits<double>::infinity();
  bool Beyond = false;
  bool operator==(const TParallelBrush&) const = default;
};

// One vertical axis per column and each row a line across them. Strong rows (a front) are drawn
// in colour; the others faintly while there are fewer rows than a limit. Dragging along an axis
// brushes a range: rows outside any brush are dimmed (strong) or hidden (faint). A click selects
// the nearest highlighted line, drawn on top. Rows are kept as one array per axis, so hundreds
// of thousands fit; the lines are drawn once into a pixmap, redrawn only when the rows, the
// size or the brushes change.
class TParallelCoordinatesView : public QWidget {
  Q_OBJECT
public:
  explicit TParallelCoordinatesView(QWidget* Parent = nullptr);

  // New axes drop the rows, the brushes and the selection.
  void SetAxes(std::vector<TParallelAxis> Axes);
  int AxisCount() const { return static_cast<int>(FAxes.size()); }
  const TParallelAxis& Axis(int Index) const;

  // Rows one after another, AxisCount() values each; a value that is not finite (and not the
  // axis' beyond value) is missing: the line breaks there and no brush of that axis takes it.
  void SetRows(std::span<const double> Values);
  void AppendRows(std::span<const double> Values);
  void ClearRows();
  int RowCount() const { return FRowCount; }
  double Value(int Row, int Axis) const;

  // The rows drawn strongly, in place of those before; rows appended later start faint.
  void SetStrongRows(std::span<const int> Rows);
  bool IsStrong(int Row) const;
  // Faint rows are drawn only while there are fewer rows than this (20,000 at first).
  void SetFaintRowLimit(int Limit);
  int FaintRowLimit() const { return FFaintRowLimit; }
  bool FaintRowsShown() const { return FRowCount < FFaintRowLimit; }
  // The axis whose values colour the strong rows, better ends darker; -1: one colour.
  void SetColorAxis(int Axis);
  // What the view says when it has no rows.
  void SetEmptyText(const QString& Text);

  std::optional<TParallelBrush> Brush(int Axis) const;
  void SetBrush(int Axis, const TParallelBrush& Brush);
  void ClearBrush(int Axis);
  void ClearBrushes();
  bool HasBrushes() const;
  // Whether the row lies inside every brush.
  bool RowPasses(int Row) const;
  int PassingRowCount() const { return FPassingCount; }

  // The row drawn on top, whatever the brushes; -1 for none.
  void SetSelectedRow(int Row);
  int SelectedRow() const { return FSelected; }

  // A row's name, the first line of its tooltip; none leaves it out.
  std::function<QString(int Row)> RowName;
  // The user changed a brush: a drag ended, an axis was double-clicked or Escape cleared them.
  std::function<void()> OnBrushChanged;
  // The user selected a row by a click or a key.
  std::function<void(int Row)> OnRowSelected;

  // Geometry in the widget's pixels.
  double AxisX(int Axis) const;
  // Where a value lies on an axis: the beyond value at the top end, NaN for a missing one.
  double ValueY(int Axis, double Value) const;
  QPointF RowPoint(int Row, int Axis) const;
  // The axis' extent: from its top end (the beyond value's place where it has one) to the bottom
  // of its scale.
  double AxisTop(int Axis) const;
  double ScaleTop() const;
  double ScaleBottom() const;
  // The axis a press at Pixel brushes; -1 for none, and while there are no rows.
  int AxisAt(QPointF Pixel) const;
  // The highlighted line nearest to Pixel within a few pixels, a strong one before a faint one;
  // -1 for none.
  int RowAt(QPointF Pixel) const;

  QSize sizeHint() const override { return QSize(900, 400); }
  QSize minimumSizeHint() const override { return QSize(240, 160); }

protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  bool event(QEvent* Event) override;

private:
  struct TLayout {
    std::vector<double> X;
    std::vector<QStringList> TitleLines;
    double TitleWidth = 0;
    double TitleBottom = 0;
    double BeyondY = 0;
    double ScaleTop = 0;
    double ScaleBottom = 0;
    std::vector<std::vector<double>> Ticks;
  };
  // The least and greatest value of an axis' scale.
  struct TRange {
    double Low = 0;
    double High = 1;
  };
  // Values to pixels of one axis: y = Offset + Scale * value, the beyond value at BeyondY.
  struct TAxisMap {
    double X = 0;
    double Scale = 0;
    double Offset = 0;
    double BeyondY = 0;
    std::optional<double> Beyond;
    double Y(double Value) const;
  };

  const TLayout& Layout() const;
  void Relayout() const;
  TRange Range(int Axis) const;
  TAxisMap Map(int Axis) const;
  std::vector<TAxisMap> Maps() const;
  bool IsBeyond(int Axis, double Value) const;
  // The scale's value at a height, held to the scale.
  double ScaleValue(int Axis, double Y) const;
  // The height of a brush's end: an open or far end at the scale's end.
  double BrushEndY(int Axis, double Value) const;
  bool Highlighted(int Row) const;
  TParallelBrush BrushOfDrag(int Axis, double Y1, double Y2) const;
  bool Passes(int Row, int Axis, const TParallelBrush& Brush) const;
  void Refilter();
  void RowsChanged();
  QString TickText(int Axis, double Value) const;
  QString RowText(int Row) const;
  QColor StrongColor(int Row, const std::vector<TAxisMap>& Maps) const;
  // The row's segments between neighbouring axes where both its values are drawn.
  void RowSegments(int Row, const std::vector<TAxisMap>& Maps,
                   QVarLengthArray<QLineF, 16>& Lines) const;
  // The faint or dimmed lines of the rows that are (not) strong and (do not) pass the brushes.
  QImage CountedRows(bool Strong, bool Passing, QColor Ink, qreal Ratio, QSize Pixels) const;
  void DrawRows(QPainter& Painter, qreal Ratio, QSize Pixels) const;
  void DrawAxes(QPainter& Painter) const;
  void DrawBrushes(QPainter& Painter) const;
  void DrawSelected(QPainter& Painter) const;
  void SelectByUser(int Row);
  void StepSelection(int Direction);
  void DescribeForAccessibility();

  std::vector<TParallelAxis> FAxes;
  // Values of each axis in row order.
  std::vector<std::vector<double>> FColumns;
  // Finite values of each axis outside its beyond value; empty when there are none.
  std::vector<double> FMin;
  std::vector<double> FMax;
  int FRowCount = 0;
  std::vector<unsigned char> FStrong;
  std::vector<int> FStrongRows;
  std::vector<std::optional<TParallelBrush>> FBrushes;
  std::vector<unsigned char> FPasses;
  int FPassingCount = 0;
  int FFaintRowLimit = 20000;
  int FColorAxis = 0;
  int FSelected = -1;
  QString FEmptyText;

  // A drag along an axis: where it began and the brush it replaces.
  int FDragAxis = -1;
  double FDragFrom = 0;
  bool FDragMoved = false;
  std::optional<TParallelBrush> FBrushBeforeDrag;

  mutable TLayout FLayout;
  mutable bool FLayoutValid = false;
  // Every line but the selected one.
  mutable QPixmap FRowsImage;
  mutable bool FRowsImageValid = false;
};
