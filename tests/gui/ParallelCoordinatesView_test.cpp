// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParallelCoordinatesDrive.h"
#include "widgets/ParallelCoordinatesView.h"

#include <QImage>
#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// The int32 maximum, as a double, is the tipping value of a row that holds. The tipping axes get
// it as their Beyond value, and one drag case passes it to ValueY so that the drag starts on that
// mark.
constexpr double Holds = std::numeric_limits<std::int32_t>::max();
// Used for the open ends of brushes. The drag test also uses minus infinity as a marker for a
// point just below the scale.
constexpr double Infinity = std::numeric_limits<double>::infinity();

// Fields not set here keep the defaults of TParallelAxis, so an axis has no Beyond mark unless one
// is given. ElevenRows sets WholeNumbers itself afterwards.
TParallelAxis MakeAxis(const QString& Title, bool HigherIsBetter,
                       std::optional<double> Beyond = std::nullopt) {
  TParallelAxis Axis;
  Axis.Title = Title;
  Axis.HigherIsBetter = HigherIsBetter;
  Axis.Beyond = Beyond;
  return Axis;
}

// A view with its rows, shown at Size, that counts the events it raises.
struct TShownView {
  // The callbacks set below capture this, so a TShownView is built in place and never moved.
  TParallelCoordinatesView View;
  // Counts calls of OnBrushChanged. The tests compare it with the number of brush edits made
  // through the mouse or the keyboard; SetBrush calls leave it unchanged.
  int BrushChanges = 0;
  // Holds every row that OnRowSelected reports, in order. It stays empty when only SetSelectedRow
  // or missed clicks act.
  QList<int> Selections;

  // Values is row-major, one value per axis for each row. ThreeLevels' nine values over three axes
  // therefore make three rows.
  TShownView(std::vector<TParallelAxis> Axes, const std::vector<double>& Values,
             QSize Size = QSize(600, 300)) {
    View.setObjectName("ParallelCoordinates");
    View.SetAxes(std::move(Axes));
    View.SetRows(Values);
    View.resize(Size);
    View.OnBrushChanged = [this] { ++BrushChanges; };
    View.OnRowSelected = [this](int Row) { Selections << Row; };
    // Shown so that the simulated mouse and key events reach it and grab() draws it at Size.
    View.show();
  }
};

// Eleven rows over three axes: holds 10 × row; costs 0..1000 in a shuffled order; tipping years,
// or holds on every third row.
std::unique_ptr<TShownView> ElevenRows() {
  // Row r gets 10·r, then 100·(4r mod 11), then its tipping value. Since 4 and 11 share no factor,
  // each cost from 0 to 1000 occurs exactly once; for example, row 3 costs 100 and row 4 costs
  // 500. Rows 0, 3, 6 and 9 hold, and the rest tip in 2030 + 5r, so row 4 tips in 2050.
  std::vector<double> Values;
  for (int Row = 0; Row <= 10; ++Row) {
    Values.push_back(10.0 * Row);
    Values.push_back(100.0 * (Row * 4 % 11));
    Values.push_back(Row % 3 == 0 ? Holds : 2030 + 5 * Row);
  }
  // Only this axis of the three has a Beyond value, so only the tipping axis can place a row past
  // its scale.
  auto Tipping = MakeAxis("Tipping P10", true, Holds);
  Tipping.WholeNumbers = true;
  return std::make_unique<TShownView>(std::vector<TParallelAxis>{MakeAxis("Holds [%]", true),
                                                                 MakeAxis("Mean cost", false),
                                                                 Tipping},
                                      Values);
}

// Three rows that never cross: one along the top (strong), one mid-way, one along the bottom.
std::unique_ptr<TShownView> ThreeLevels() {
  // Row 0 is 90, 10, 90; row 1 is 50 throughout; row 2 is 10, 90, 10. Because cost is
  // lower-is-better, row 0 is on top at every axis, row 2 is at the bottom, and the lines stay
  // apart.
  auto Shown = std::make_unique<TShownView>(
      std::vector<TParallelAxis>{MakeAxis("Holds [%]", true), MakeAxis("Mean cost", false),
                                 MakeAxis("Tipping P50", true)},
      std::vector<double>{90, 10, 90, 50, 50, 50, 10, 90, 10});
  // Only row 0 is strong. Rows 1 and 2 are the faint rows of the later tests.
  const std::vector<int> Strong = {0};
  Shown->View.SetStrongRows(Strong);
  return Shown;
}

// Halfway between a row's points on the first two axes.
QPointF MidLine(const TParallelCoordinatesView& View, int Row) {
  // Because the rows never cross, these points are distinct and each lies on one row's line only.
  return (View.RowPoint(Row, 0) + View.RowPoint(Row, 1)) / 2;
}

// Rows come out in ascending order, so the result compares directly with the expected lists.
QList<int> PassingRows(const TParallelCoordinatesView& View) {
  QList<int> Rows;
  for (int Row = 0; Row < View.RowCount(); ++Row)
    if (View.RowPasses(Row))
      Rows << Row;
  return Rows;
}

// How a line shows where it is drawn alone, by the darkest pixel around the point: strong lines
// are dark, faint ones light and bluish, dimmed ones light and grey.
QString LookAt(const QImage& Image, QPointF At) {
  // Starting at white makes a blank neighbourhood read as none, and the 3×3 square tolerates a
  // line rounded one pixel away. A pixel of grey 200 whose blue exceeds its red by 20 reads as
  // faint; a pixel of grey 100 reads as strong.
  QColor Darkest = Qt::white;
  const QPoint Centre = Pixel(At);
  for (int DY = -1; DY <= 1; ++DY)
    for (int DX = -1; DX <= 1; ++DX) {
      const QColor Color = Image.pixelColor(Centre + QPoint(DX, DY));
      if (qGray(Color.rgb()) < qGray(Darkest.rgb()))
        Darkest = Color;
    }
  if (qGray(Darkest.rgb()) >= 250)
    return "none";
  if (qGray(Darkest.rgb()) < 160)
    return "strong";
  return Darkest.blue() - Darkest.red() >= 8 ? "faint" : "dimmed";
}

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data supplies the rows for the slot
// of the same name, which reads them with QFETCH.
class TParallelCoordinatesViewTest : public QObject {
  Q_OBJECT
private slots:
  void DraggingAlongAnAxisKeepsExactlyTheRowsInItsRange_data();
  void DraggingAlongAnAxisKeepsExactlyTheRowsInItsRange();
  void BrushesIntersectAndFilterRowsThatStreamInLater();
  void DoubleClickClearsOnlyThatAxisAndEscapeClearsAll();
  void ClickingALineSelectsItsRow_data();
  void ClickingALineSelectsItsRow();
  void TheOwnersSelectionIsDrawnOnTopWithoutAnEvent();
  void LinesShowAsTheLimitAndTheBrushesSay_data();
  void LinesShowAsTheLimitAndTheBrushesSay();
  void TheBeyondValueSitsAtTheTopEndOutsideTheScale_data();
  void TheBeyondValueSitsAtTheTopEndOutsideTheScale();
  void AnEmptyViewTakesNoBrushAndNoSelection();
};

// From and To are axis values, turned into pixels by the test, so a range keeps the same rows
// whichever way the drag goes; the first two cases give the same rows both ways.
void TParallelCoordinatesViewTest::DraggingAlongAnAxisKeepsExactlyTheRowsInItsRange_data() {
  QTest::addColumn<int>("Axis");
  QTest::addColumn<double>("From");
  QTest::addColumn<double>("To");
  QTest::addColumn<QList<int>>("Rows");
  QTest::newRow("holds down from 65 to 25") << 0 << 65.0 << 25.0 << QList<int>{3, 4, 5, 6};
  QTest::newRow("holds up from 25 to 65") << 0 << 25.0 << 65.0 << QList<int>{3, 4, 5, 6};
  // Cost is lower-is-better, yet the brush is still the values 150 to 450. Costs 200, 300 and 400
  // belong to rows 6, 9 and 1.
  QTest::newRow("cost, the lower on top") << 1 << 150.0 << 450.0 << QList<int>{1, 6, 9};
  // Dragging from holds 15 down past the bottom keeps holds 0 and 10, which are rows 0 and 1.
  QTest::newRow("down past the bottom end") << 0 << 15.0 << -Infinity << QList<int>{0, 1};
  QTest::newRow("tipping between years") << 2 << 2062.0 << 2044.0 << QList<int>{4, 5};
  // Starting on the Beyond mark keeps the four holding rows plus the years from 2060 up: 2065,
  // 2070 and 2080, from rows 7, 8 and 10.
  QTest::newRow("tipping from holds down to 2060")
      << 2 << Holds << 2060.0 << QList<int>{0, 3, 6, 7, 8, 9, 10};
}

void TParallelCoordinatesViewTest::DraggingAlongAnAxisKeepsExactlyTheRowsInItsRange() {
  QFETCH(int, Axis);
  QFETCH(double, From);
  QFETCH(double, To);
  QFETCH(QList<int>, Rows);
  auto Shown = ElevenRows();
  TParallelCoordinatesView& View = Shown->View;
  // Minus infinity stands for a little past the bottom end.
  auto Y = [&](double Value) {
    // Screen y grows downward, so adding 6 pixels to ScaleBottom lands below the scale.
    return Value == -Infinity ? View.ScaleBottom() + 6 : View.ValueY(Axis, Value);
  };
  DragAlong(View, Axis, Y(From), Y(To));
  QCOMPARE(PassingRows(View), Rows);
  QCOMPARE(View.PassingRowCount(), Rows.size());
  QVERIFY(View.Brush(Axis).has_value());
  // A drag with its halfway move raises one brush change, not one per move.
  QCOMPARE(Shown->BrushChanges, 1);
  // A drag along an axis never counts as a click on a line.
  QVERIFY(Shown->Selections.isEmpty());
}

void TParallelCoordinatesViewTest::BrushesIntersectAndFilterRowsThatStreamInLater() {
  auto Shown = ElevenRows();
  TParallelCoordinatesView& View = Shown->View;
  // Holds from 45 up past the top; costs from 650 up past the top (the cheapest end).
  DragAlong(View, 0, View.ValueY(0, 45), View.ScaleTop() - 6);
  DragAlong(View, 1, View.ValueY(1, 650), View.ScaleTop() - 6);
  // Holds of at least 45 keep rows 5 to 10, and cost of at most 650 keeps rows 0, 1, 3, 4, 6, 7
  // and 9. Both brushes apply, leaving rows 6, 7 and 9.
  QCOMPARE(PassingRows(View), (QList<int>{6, 7, 9}));
  QCOMPARE(Shown->BrushChanges, 2);
  // Dragging past the top of holds (higher is better) opens the upper end; dragging past the top
  // of cost (lower is better) opens the lower end.
  QCOMPARE(View.Brush(0)->High, Infinity);
  QCOMPARE(View.Brush(1)->Low, -Infinity);

  // Ends dragged to the scale's ends stay open for rows past the scale of the time.
  const std::vector<double> Later = {120, -10, 2090, 120, 700, 2090, 40, 100, Holds};
  View.AppendRows(Later);
  QCOMPARE(View.RowCount(), 14);
  QCOMPARE(PassingRows(View), (QList<int>{6, 7, 9, 11}));
}

void TParallelCoordinatesViewTest::DoubleClickClearsOnlyThatAxisAndEscapeClearsAll() {
  auto Shown = ElevenRows();
  TParallelCoordinatesView& View = Shown->View;
  // SetBrush raises no OnBrushChanged, so the count checked after the double click comes from that
  // click alone.
  View.SetBrush(0, TParallelBrush{50, Infinity});
  View.SetBrush(1, TParallelBrush{-Infinity, 650});
  QCOMPARE(PassingRows(View), (QList<int>{6, 7, 9}));

  const QPoint OnHolds = Pixel({View.AxisX(0), View.ValueY(0, 75)});
  DoubleClick(View, OnHolds);
  QVERIFY(!View.Brush(0));
  QVERIFY(View.Brush(1));
  // With only the cost brush of at most 650 left, rows 0, 1, 3, 4, 6, 7 and 9 pass.
  QCOMPARE(PassingRows(View), (QList<int>{0, 1, 3, 4, 6, 7, 9}));
  QCOMPARE(Shown->BrushChanges, 1);
  // An axis without a brush has nothing to clear.
  DoubleClick(View, OnHolds);
  QCOMPARE(Shown->BrushChanges, 1);
  // The clicks inside the double clicks land on the axis and select no line.
  QVERIFY(Shown->Selections.isEmpty());

  // Keys go to the focused widget, so focus is set first. Escape then clears both brushes with a
  // single change.
  View.setFocus();
  QTest::keyClick(&View, Qt::Key_Escape);
  QVERIFY(!View.HasBrushes());
  QCOMPARE(View.PassingRowCount(), 11);
  QCOMPARE(Shown->BrushChanges, 2);
}

// Clicked -1 aims between rows 0 and 1. BrushOutBottom keeps holds from 40 up, which drops row 2
// (holds 10) and keeps rows 0 and 1.
void TParallelCoordinatesViewTest::ClickingALineSelectsItsRow_data() {
  QTest::addColumn<int>("Clicked");
  QTest::addColumn<bool>("BrushOutBottom");
  QTest::addColumn<int>("Selected");
  QTest::newRow("strong line") << 0 << false << 0;
  QTest::newRow("faint line") << 1 << false << 1;
  QTest::newRow("faint line inside the brush") << 1 << true << 1;
  QTest::newRow("line outside the brush") << 2 << true << -1;
  QTest::newRow("between two lines") << -1 << false << -1;
}

void TParallelCoordinatesViewTest::ClickingALineSelectsItsRow() {
  QFETCH(int, Clicked);
  QFETCH(bool, BrushOutBottom);
  QFETCH(int, Selected);
  auto Shown = ThreeLevels();
  TParallelCoordinatesView& View = Shown->View;
  if (BrushOutBottom)
    View.SetBrush(0, TParallelBrush{40, Infinity});
  const QPointF At =
      Clicked >= 0 ? MidLine(View, Clicked) : (MidLine(View, 0) + MidLine(View, 1)) / 2;
  // A few pixels off the line still reach it.
  QTest::mouseClick(&View, Qt::LeftButton, {}, Pixel(At) + QPoint(0, Clicked >= 0 ? 2 : 0));
  QCOMPARE(View.SelectedRow(), Selected);
  // A hit reports its row once; a miss reports nothing.
  QCOMPARE(Shown->Selections, Selected >= 0 ? QList<int>{Selected} : QList<int>{});
  // Clicks leave the brushes as they were.
  QCOMPARE(View.HasBrushes(), BrushOutBottom);
}

void TParallelCoordinatesViewTest::TheOwnersSelectionIsDrawnOnTopWithoutAnEvent() {
  auto Shown = ThreeLevels();
  TParallelCoordinatesView& View = Shown->View;
  // Outside the brush and among rows too many to draw faintly, the selected row still shows.
  View.SetBrush(0, TParallelBrush{40, Infinity});
  // Limit 1 with three rows leaves faint rows undrawn, and row 2 is also outside the brush, so at
  // first it reads as none.
  View.SetFaintRowLimit(1);
  QCOMPARE(LookAt(View.grab().toImage(), MidLine(View, 2)), QString("none"));
  View.SetSelectedRow(2);
  QCOMPARE(View.SelectedRow(), 2);
  QCOMPARE(LookAt(View.grab().toImage(), MidLine(View, 2)), QString("strong"));
  // A selection made by the owner raises no OnRowSelected.
  QVERIFY(Shown->Selections.isEmpty());
  // There is no row 3 among three rows, and the selection then reads -1.
  View.SetSelectedRow(3);
  QCOMPARE(View.SelectedRow(), -1);
}

// Limit is the faint-row limit, Low and High are the holds brush, and Looks gives the expected
// look of rows 0 to 2. A strong row outside the brush shows dimmed, while a faint row outside it
// is not drawn at all. In the last case the one passing faint row vanishes at limit 3, so the
// limit counts all three rows.
void TParallelCoordinatesViewTest::LinesShowAsTheLimitAndTheBrushesSay_data() {
  QTest::addColumn<int>("Limit");
  QTest::addColumn<double>("Low");
  QTest::addColumn<double>("High");
  QTest::addColumn<QStringList>("Looks");
  const QStringList All = {"strong", "faint", "faint"};
  QTest::newRow("fewer rows than the limit") << 4 << -Infinity << Infinity << All;
  QTest::newRow("as many rows as the limit")
      << 3 << -Infinity << Infinity << QStringList{"strong", "none", "none"};
  QTest::newRow("brush keeps the upper two")
      << 4 << 40.0 << Infinity << QStringList{"strong", "faint", "none"};
  QTest::newRow("brush keeps the bottom row")
      << 4 << -Infinity << 30.0 << QStringList{"dimmed", "none", "faint"};
  QTest::newRow("brush keeps the bottom row at the limit")
      << 3 << -Infinity << 30.0 << QStringList{"dimmed", "none", "none"};
}

void TParallelCoordinatesViewTest::LinesShowAsTheLimitAndTheBrushesSay() {
  QFETCH(int, Limit);
  QFETCH(double, Low);
  QFETCH(double, High);
  QFETCH(QStringList, Looks);
  auto Shown = ThreeLevels();
  TParallelCoordinatesView& View = Shown->View;
  View.SetFaintRowLimit(Limit);
  // Drawn once before the brush, so that a drawing kept too long shows.
  View.grab();
  View.SetBrush(0, TParallelBrush{Low, High});
  const QImage Image = View.grab().toImage();
  for (int Row = 0; Row < 3; ++Row) {
    QCOMPARE(LookAt(Image, MidLine(View, Row)), Looks[Row]);
    // Only what is drawn and highlighted answers a click.
    const bool Clickable = Looks[Row] == "strong" || Looks[Row] == "faint";
    QCOMPARE(View.RowAt(MidLine(View, Row)), Clickable ? Row : -1);
  }
  // Down steps through the highlighted rows only.
  View.setFocus();
  // Each Down reports the next highlighted row. With one highlighted row the second Down adds
  // nothing, and with none nothing is reported; for example, the brush that keeps only the bottom
  // row expects just {2}.
  QTest::keyClick(&View, Qt::Key_Down);
  QTest::keyClick(&View, Qt::Key_Down);
  QList<int> Stepped;
  for (int Row = 0; Row < 3; ++Row)
    if (Looks[Row] == "strong" || Looks[Row] == "faint")
      Stepped << Row;
  QCOMPARE(Shown->Selections, Stepped.mid(0, 2));
}

// Beyond is the value that marks a holding row. The last case puts it below every year, and the
// mark still goes to the top end.
void TParallelCoordinatesViewTest::TheBeyondValueSitsAtTheTopEndOutsideTheScale_data() {
  QTest::addColumn<bool>("HigherIsBetter");
  QTest::addColumn<double>("Beyond");
  QTest::newRow("later years better, holds above every year") << true << Holds;
  QTest::newRow("earlier years better, holds above every year") << false << Holds;
  QTest::newRow("beyond below every value") << true << -1.0;
}

void TParallelCoordinatesViewTest::TheBeyondValueSitsAtTheTopEndOutsideTheScale() {
  QFETCH(bool, HigherIsBetter);
  QFETCH(double, Beyond);
  // Rows 0 to 3 tip in 2030, 2080, Beyond and 2050, so row 2 is the only row on the mark.
  TShownView Shown({MakeAxis("Holds [%]", true), MakeAxis("Tipping P10", HigherIsBetter, Beyond)},
                   {10, 2030, 20, 2080, 30, Beyond, 40, 2050});
  TParallelCoordinatesView& View = Shown.View;
  // AxisTop is the height of the mark, which sits more than 10 pixels above the scale of the
  // years.
  QCOMPARE(View.RowPoint(2, 1).y(), View.AxisTop(1));
  QVERIFY(View.AxisTop(1) < View.ScaleTop() - 10);
  // The scale spans the years alone, the better end on top.
  QCOMPARE(View.RowPoint(HigherIsBetter ? 1 : 0, 1).y(), View.ScaleTop());
  QCOMPARE(View.RowPoint(HigherIsBetter ? 0 : 1, 1).y(), View.ScaleBottom());

  // A brush on the mark alone keeps only the row beyond.
  DragAlong(View, 1, View.AxisTop(1) - 3, View.ScaleTop() - 2);
  QCOMPARE(PassingRows(View), QList<int>{2});
  // The brush records that it covers the mark rather than a range of years.
  QVERIFY(View.Brush(1)->Beyond);
}

void TParallelCoordinatesViewTest::AnEmptyViewTakesNoBrushAndNoSelection() {
  // Two axes with no rows at all.
  TShownView Shown({MakeAxis("Holds [%]", true), MakeAxis("Mean cost", false)}, {});
  TParallelCoordinatesView& View = Shown.View;
  View.SetEmptyText("Nothing explored yet");
  // A click in the middle of the default 600 × 300 view hits no line.
  QTest::mouseClick(&View, Qt::LeftButton, {}, QPoint(300, 150));
  // An axis without values has no scale to brush: rows that come later all stay.
  DragAlong(View, 0, View.ScaleTop() + 10, View.ScaleBottom() - 10);
  QVERIFY(!View.HasBrushes());
  QCOMPARE(Shown.BrushChanges, 0);
  QVERIFY(Shown.Selections.isEmpty());
  // Two rows arrive after the drag, and since no brush was taken both of them pass.
  View.AppendRows(std::vector<double>{50, 10, 70, 20});
  QCOMPARE(PassingRows(View), (QList<int>{0, 1}));
}

QTEST_MAIN(TParallelCoordinatesViewTest)
#include "ParallelCoordinatesView_test.moc"
