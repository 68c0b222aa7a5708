// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

// Time is a double in years: 1 January of year Y is Y, the end of 31 December of Y is Y + 1,
// and the calendar year of a time T is floor(T). No QDate: it has no year 0.

// The pixel <-> time mapping shared by the bars and the scale, so that they line up when
// they have the same width, range and horizontal margin.
struct TTimelineAxis {
  double Start = 2000.0;
  double End = 2101.0;
  int Margin = 45;

  double XOfTime(double Time, int Width) const;
  double TimeOfX(double X, int Width) const;
  // Pixels between the margins; never below 1 so the mapping stays invertible.
  double PixelWidth(int Width) const;
  // Accepts only a finite, non-empty range.
  bool SetRange(double NewStart, double NewEnd);
};

// The calendar year of a time, safe for times far outside the int range.
int CalendarYearOf(double Time);

// A horizontal time axis with one section that the user can move and resize with the mouse:
// the bar of one measure on a year scale.
class TTimelineBar : public QWidget {
  Q_OBJECT
public:
  enum class THitPart { None, Body, StartHandle, EndHandle };
  Q_ENUM(THitPart)

  // Shortest section a resize leaves: about one day.
  static constexpr double MinSectionLength = 1.0 / 365.0;

  explicit TTimelineBar(QWidget* Parent = nullptr);

  // An empty or non-finite range is ignored.
  void SetRange(double Start, double End);
  double RangeStart() const { return FAxis.Start; }
  double RangeEnd() const { return FAxis.End; }

  void SetMargins(int Horizontal, int Vertical);
  int HorizontalMargin() const { return FAxis.Margin; }
  int VerticalMargin() const { return FVerticalMargin; }

  void SetBarHeight(int Height);
  int BarHeight() const { return FBarHeight; }

  // Any finite times, also far outside the range (the section is clipped when drawn). An end
  // before the start is kept as given (such a measure counts in no year) and draws nothing.
  void SetSection(double Start, double End);
  double SectionStart() const { return FSectionStart; }
  double SectionEnd() const { return FSectionEnd; }

  void SetSectionColor(const QColor& Color);
  QColor SectionColor() const { return FSectionColor; }

  // Drawn centred in the section and used as its tooltip. Where it does not fit, the first of
  // Shorter that does is drawn instead, and the last of them cut short only when none fits.
  void SetCaption(const QString& Text, const QStringList& Shorter = {});
  QString Caption() const { return FCaption; }
  // The caption as drawn at the present size.
  QString ShownCaption() const;

  void SetHandleSize(int Size);
  int HandleSize() const { return FHandleSize; }
  void SetHandleColor(const QColor& Color);
  QColor HandleColor() const { return FHandleColor; }

  // A fixed section can be neither moved nor resized; presses still emit Clicked.
  void SetSectionFixed(bool Fixed);
  bool SectionFixed() const { return FSectionFixed; }
  // A section whose start is fixed can neither be moved nor have its start dragged; its end
  // can be.
  void SetStartFixed(bool Fixed);
  bool StartFixed() const { return FStartFixed; }

  // Solid: filled. Hatched: filled and hatched, with a mark at its start (a measure that
  // begins at a tipping point). Outline: an empty dashed outline (one that does not begin).
  enum class TSectionLook { Solid, Hatched, Outline };
  void SetSectionLook(TSectionLook Look);
  TSectionLook SectionLook() const { return FSectionLook; }

  // A border around the whole control; width 0 draws none.
  void SetBorder(const QColor& Color, int Width);
  QColor BorderColor() const { return FBorderColor; }
  int BorderWidth() const { return FBorderWidth; }

  double XOfTime(double Time) const { return FAxis.XOfTime(Time, width()); }
  double TimeOfX(double X) const { return FAxis.TimeOfX(X, width()); }

  // The drawn bar (full range) and the drawn, clipped section; the latter is empty when the
  // section lies outside the range.
  QRectF TrackRect() const;
  QRectF SectionRect() const;
  QRectF StartHandleRect() const;
  QRectF EndHandleRect() const;
  THitPart HitTest(const QPointF& Point) const;
  bool IsDragging() const { return FDragPart != THitPart::None && FDragStarted; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

signals:
  // Every mouse press on the control, before any drag changes the section.
  void Clicked();
  // Once, after the user dropped a moved or resized section whose position changed.
  void SectionPositionChanged(double Start, double End);

protected:
  bool event(QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  double HandleWidth() const;
  void DragTo(double X);
  void CancelDrag();
  void UpdateCursor(const QPointF& Point);

  TTimelineAxis FAxis;
  int FVerticalMargin = 2;
  int FBarHeight = 30;
  double FSectionStart = 2025.0;
  double FSectionEnd = 2031.0;
  QColor FSectionColor = QColor(70, 130, 180);
  QString FCaption;
  QStringList FShorterCaptions;
  int FHandleSize = 20;
  QColor FHandleColor = Qt::white;
  bool FSectionFixed = false;
  bool FStartFixed = false;
  TSectionLook FSectionLook = TSectionLook::Solid;
  QColor FBorderColor = QColor(192, 192, 192);
  int FBorderWidth = 1;

  // Drag state of our own: QTest::mouseMove carries no button state.
  THitPart FDragPart = THitPart::None;
  bool FDragStarted = false;
  double FPressX = 0.0;
  double FPressSectionStart = 0.0;
  double FPressSectionEnd = 0.0;
  // Where the grabbed edge was drawn at the press (the clipped edge for an end off the range).
  double FPressEdgeTime = 0.0;
};

// The year scale under the bars: ticks and year labels at the boundaries of the divisions
// and their subdivisions, with the same mapping as TTimelineBar.
class TTimelineScale : public QWidget {
  Q_OBJECT
public:
  struct TLabel {
    double Time = 0.0;
    int Year = 0;
    bool Division = false;
  };

  explicit TTimelineScale(QWidget* Parent = nullptr);

  void SetRange(double Start, double End);
  double RangeStart() const { return FAxis.Start; }
  double RangeEnd() const { return FAxis.End; }

  void SetMargins(int Horizontal, int Vertical);
  int HorizontalMargin() const { return FAxis.Margin; }
  int VerticalMargin() const { return FVerticalMargin; }

  // Divisions of the range, each cut into Subdivisions; at least 1 each.
  void SetDivisions(int Divisions, int Subdivisions);
  int Divisions() const { return FDivisions; }
  int Subdivisions() const { return FSubdivisions; }

  double XOfTime(double Time) const { return FAxis.XOfTime(Time, width()); }
  double TimeOfX(double X) const { return FAxis.TimeOfX(X, width()); }

  // Every boundary from the range start to its end, in order.
  QList<TLabel> Labels() const;
  QList<int> LabelYears() const;
  // The label text of a year: a plain number, no group separator.
  static QString YearText(int Year);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  TTimelineAxis FAxis;
  int FVerticalMargin = 2;
  int FDivisions = 1;
  int FSubdivisions = 11;
};
