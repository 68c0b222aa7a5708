// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeChart.h"
#include "curves/CurveEditor.h"
#include "curves/Function.h"
#include "curves/Slider.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Value = pixel on both axes.
TFakeChart PixelChart() {
  return TFakeChart(0, 1000, 0, 1000, 0, 1000, 0, 1000);
}

// Years 2019..2100 at 10 px a year; pressure 600..1100 from pixel 1000 up to pixel 0.
TFakeChart PressureChart() {
  // A year is 10 px, so pixel 200 reads as 2039; a pressure unit is 2 px, so pixel 300 reads as
  // 600 + 700 / 2 = 950.
  return TFakeChart(2019, 2100, 0, 810, 600, 1100, 1000, 0);
}

// Excess 0..1000 at 1 px each; percentage 0..100 from pixel 1000 up to pixel 0.
TFakeChart ImpactChart() {
  // A percentage point is 10 px, so pixel 500 reads as 50 and pixel 600 reads as 40.
  return TFakeChart(0, 1000, 0, 1000, 0, 100, 1000, 0);
}

// A curve with the editor a view would give it.
struct TEditedScenario {
  TSugenoComplementFunction Curve;
  // Editor reaches Curve only through this lambda, which captures this, so the struct is built in
  // place and passed by reference; a copy's lambda would still return the original's curve.
  TSugenoCurveEditor Editor{[this] { return &Curve; }};
};

struct TEditedImpact {
  TSMFFunction Curve;
  // The same pairing for the impact curve, with the same reliance on the captured this.
  TSMFCurveEditor Editor{[this] { return &Curve; }};
};

// Makes the pressure curve rise from 700 in 2019 to 1000 in 2100 with series parameter -0.5, then
// links the chart and series. CreateSliders is called only after that, so the handles are placed
// from these values and attached to Chart.
void LinkScenario(TEditedScenario& Scenario, TFakeChart& Chart, TFakeSeries& Series) {
  TSugenoComplementFunction& Curve = Scenario.Curve;
  Curve.SetX0(2019);
  Curve.SetX1(2100);
  Curve.SetY0(700);
  Curve.SetY1(1000);
  Curve.SetSeriesParam(-0.5);
  Scenario.Editor.SetLinkedChart(&Chart);
  Scenario.Editor.SetLinkedSeries(&Series);
  Scenario.Editor.CreateSliders();
}

// Puts the impact curve's right end at (1000, 100), its start and end at A = 50 and B = 650, and
// its power at 0.2; X0 and Y0 keep what the curve starts with. CreateSliders runs last, for the
// same reason as in LinkScenario.
void LinkImpact(TEditedImpact& Impact, TFakeChart& Chart, TFakeSeries& Series) {
  TSMFFunction& Curve = Impact.Curve;
  Curve.SetX1(1000);
  Curve.SetY1(100);
  Curve.SetParamA(50);
  Curve.SetParamB(650);
  Curve.SetParamPower(0.2);
  Impact.Editor.SetLinkedChart(&Chart);
  Impact.Editor.SetLinkedSeries(&Series);
  Impact.Editor.CreateSliders();
}

// Press on the handle's centre, move to the pixel, release.
void Drag(TCurveEditor& Editor, const TFakeChart& Chart, const TSlider& Handle, int ToX, int ToY) {
  Editor.MouseDown(Chart.XPixel(Handle.XValue()), Chart.YPixel(Handle.YValue()));
  ASSERT_EQ(Editor.MyDragSlider, &Handle);
  Editor.MouseMove(ToX, ToY);
  Editor.MouseUp(ToX, ToY);
  EXPECT_FALSE(Editor.SliderDragging());
}

} // namespace

// ---- one handle ----

TEST(Slider, CoordInSliderTakesLeftAndTopEdgesOnly) {
  TFakeChart Chart = PixelChart();
  TSlider Slider;
  Slider.SetChart(&Chart);
  Slider.SetSize(30);
  Slider.SetXValue(100);
  Slider.SetYValue(200);
  struct TCase {
    int X, Y;
    bool Inside;
  };
  // A size of 30 gives a half of 15 around the centre (100, 200). A point is inside when 85 <= X <
  // 115 and 185 <= Y < 215, so the left and top edges count and the right and bottom edges do not.
  const TCase Cases[] = {
      {85, 185, true},  {115, 200, false}, {100, 215, false}, {114, 214, true},
      {100, 200, true}, {84, 200, false},  {100, 184, false}, {85, 214, true},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(Slider.CoordInSlider(C.X, C.Y), C.Inside) << C.X << "," << C.Y;

  Slider.SetSize(31); // half is 15, truncated
  EXPECT_FALSE(Slider.CoordInSlider(115, 200));
  // Without a chart no value can be turned into a pixel, and even the centre reports outside.
  Slider.SetChart(nullptr);
  EXPECT_FALSE(Slider.CoordInSlider(100, 200));
}

TEST(Slider, DrawOnChartPaintsPurpleOnYellow) {
  struct TCase {
    TShape Shape;
    int Size;
    const char* Figure;
  };
  // The figure box is the centre plus or minus half the size, with the half truncated: size 11
  // gives a half of 5 and so the box 95..105. The shape only chooses between Ellipse and Rectangle
  // for the same box.
  const TCase Cases[] = {
      {TShape::ssCircle, 30, "Ellipse 85 185 115 215"},
      {TShape::ssRectangle, 30, "Rectangle 85 185 115 215"},
      {TShape::ssCircle, 11, "Ellipse 95 195 105 205"},
  };
  for (const TCase& C : Cases) {
    TFakeChart Chart = PixelChart();
    TSlider Slider;
    Slider.SetChart(&Chart);
    Slider.SetShape(C.Shape);
    Slider.SetSize(C.Size);
    Slider.SetXValue(100);
    Slider.SetYValue(200);
    Slider.DrawOnChart();
    EXPECT_EQ(Chart.FakeCanvas.Log,
              (std::vector<std::string>{"PenWidth 1", "PenColor 8388736", "PenSolid",
                                        "BrushColor 65535", C.Figure}));
  }
  TSlider Unlinked;
  Unlinked.DrawOnChart(); // no chart: nothing to paint on, and no crash
}

// ---- handles of a curve ----

TEST(CurveHandles, CreateSlidersPlacesHandlesAtHome) {
  TFakeChart Chart = PressureChart();
  TFakeSeries Series;
  TEditedScenario Scenario;
  LinkScenario(Scenario, Chart, Series);
  TEditedImpact Impact;
  TFakeChart ImpactView = ImpactChart();
  LinkImpact(Impact, ImpactView, Series);

  struct TCase {
    const char* Name;
    const TSlider* Handle;
    const TChart* Chart;
    double X, Y;
  };
  // Bend: midway between the ends at 2059.5. With T = 0.5 and series parameter -0.5, the formula
  // checked in the bend-drag test gives U = 1/3, so the bend sits at 700 + 100 = 800. Shape:
  // midway between A and B at 350, at height 100 * 0.5^0.2.
  const TCase Cases[] = {
      {"bend", Scenario.Editor.MySliderParam(), &Chart, 2059.5, 800},
      {"right end", Scenario.Editor.MySliderY1(), &Chart, 2100, 1000},
      {"left end", Scenario.Editor.MySliderY0(), &Chart, 2019, 700},
      {"start", Impact.Editor.MySliderParamA(), &ImpactView, 50, 0},
      {"end", Impact.Editor.MySliderParamB(), &ImpactView, 650, 100},
      {"shape", Impact.Editor.MySliderParamPower(), &ImpactView, 350, 100 * std::pow(0.5, 0.2)},
  };
  for (const TCase& C : Cases) {
    ASSERT_NE(C.Handle, nullptr) << C.Name;
    EXPECT_NEAR(C.Handle->XValue(), C.X, 1e-9) << C.Name;
    EXPECT_NEAR(C.Handle->YValue(), C.Y, 1e-9) << C.Name;
    EXPECT_EQ(C.Handle->Size(), 30) << C.Name;
    EXPECT_EQ(C.Handle->Shape(), TShape::ssCircle) << C.Name;
    EXPECT_EQ(C.Handle->Chart(), C.Chart) << C.Name;
  }
}

TEST(CurveHandles, CreateSlidersReplacesTheSetAndEndsADrag) {
  TFakeChart Chart = ImpactChart();
  TFakeSeries Series;
  TEditedImpact Impact;
  LinkImpact(Impact, Chart, Series);
  // Pixel (50, 1000) is the centre of the start handle, whose value is (50, 0), so the press
  // catches it and a drag begins.
  Impact.Editor.MouseDown(50, 1000);
  ASSERT_TRUE(Impact.Editor.SliderDragging());
  Impact.Curve.SetParamPower(1);
  // A second CreateSliders drops the caught handle and rebuilds the set from the curve as it now
  // is. With power 1 the shape handle sits at 100 * 0.5 = 50.
  Impact.Editor.CreateSliders();
  EXPECT_FALSE(Impact.Editor.SliderDragging());
  EXPECT_DOUBLE_EQ(Impact.Editor.MySliderParamPower()->XValue(), 350);
  EXPECT_DOUBLE_EQ(Impact.Editor.MySliderParamPower()->YValue(), 50);
}

TEST(CurveHandles, EditsMoveTheirHandles) {
  TFakeChart Chart = ImpactChart();
  TFakeSeries Series;
  TEditedImpact Impact;
  LinkImpact(Impact, Chart, Series);
  TSMFCurveEditor& Editor = Impact.Editor;
  // Read before the edits, because the shape handle is expected to keep this height through all
  // three of them.
  const double ShapeY = Editor.MySliderParamPower()->YValue();

  // Edit runs the change, after which each handle is expected at the curve's new A, B or power.
  Editor.Edit([&] { Impact.Curve.SetParamA(100); });
  EXPECT_EQ(Editor.MySliderParamA()->XValue(), 100);
  EXPECT_EQ(Editor.MySliderParamA()->YValue(), 0);
  Editor.Edit([&] { Impact.Curve.SetParamB(700); });
  EXPECT_EQ(Editor.MySliderParamB()->XValue(), 700);
  EXPECT_EQ(Editor.MySliderParamB()->YValue(), 100);
  // The shape handle keeps its height and slides onto the new curve.
  Editor.Edit([&] { Impact.Curve.SetParamPower(1); });
  EXPECT_EQ(Editor.MySliderParamPower()->YValue(), ShapeY);
  EXPECT_NEAR(Impact.Curve.CalculateYValue(Editor.MySliderParamPower()->XValue()), ShapeY, 1e-9);

  TFakeChart View = PressureChart();
  TEditedScenario Scenario;
  LinkScenario(Scenario, View, Series);
  Scenario.Editor.Edit([&] { Scenario.Curve.SetSeriesParam(2); });
  EXPECT_DOUBLE_EQ(Scenario.Editor.MySliderParam()->YValue(), 800); // the bend handle stays
}

TEST(CurveHandles, DrawOnChartPaintsInCatchOrder) {
  TFakeChart Chart = PressureChart();
  TFakeSeries Series;
  TEditedScenario Scenario;
  LinkScenario(Scenario, Chart, Series);
  Scenario.Editor.DrawOnChart();
  // Keeps only the ellipse lines, dropping the pen and brush set-up, and clears the log so that
  // the next call sees only later drawing.
  auto Figures = [&] {
    std::vector<std::string> Result;
    for (const std::string& Line : Chart.FakeCanvas.Log)
      if (Line.rfind("Ellipse", 0) == 0)
        Result.push_back(Line);
    Chart.FakeCanvas.Log.clear();
    return Result;
  };
  // bend (2059.5, 800) -> (405, 600); left end (2019, 700) -> (0, 800); right (2100, 1000) ->
  // (810, 200)
  EXPECT_EQ(Figures(),
            (std::vector<std::string>{"Ellipse 390 585 420 615", "Ellipse -15 785 15 815",
                                      "Ellipse 795 185 825 215"}));

  TFakeChart ImpactView = ImpactChart();
  TEditedImpact Impact;
  LinkImpact(Impact, ImpactView, Series);
  // Power 1 puts the shape handle at (350, 50), which maps to whole pixels, before the rebuilt
  // handles are drawn.
  Impact.Curve.SetParamPower(1);
  Impact.Editor.CreateSliders();
  Impact.Editor.DrawOnChart();
  // Figures reads Chart's log, so the impact view's log is swapped into it.
  Chart.FakeCanvas.Log.swap(ImpactView.FakeCanvas.Log);
  // start (50, 0) -> (50, 1000); end (650, 100) -> (650, 0); shape (350, 50) -> (350, 500)
  EXPECT_EQ(Figures(), (std::vector<std::string>{"Ellipse 35 985 65 1015", "Ellipse 635 -15 665 15",
                                                 "Ellipse 335 485 365 515"}));
}

// Handles are placed by hand on a chart where value = pixel; the press is at (100, 100).
TEST(CurveHandles, PressCatchesTheLastHitInDrawingOrder) {
  struct TCase {
    std::array<bool, 3> OnPress; // per handle in drawing order: under the press or far away
    int Caught;                  // index in drawing order, -1 for none
  };
  // Each expected index is the last handle in drawing order whose OnPress is true; when none is
  // true, nothing is caught.
  const TCase Cases[] = {
      {{true, true, true}, 2},     {{true, true, false}, 1},  {{true, false, true}, 2},
      {{false, true, true}, 2},    {{true, false, false}, 0}, {{false, true, false}, 1},
      {{false, false, false}, -1},
  };
  TFakeChart Chart = PixelChart();
  for (const TCase& C : Cases) {
    // Fresh curves and editors are made for each case, so no earlier press leaves a handle caught.
    TEditedScenario Scenario;
    Scenario.Editor.SetLinkedChart(&Chart);
    // CreateSliders runs with no curve values set and no series linked; the handles are then
    // placed by hand below.
    Scenario.Editor.CreateSliders();
    TEditedImpact Impact;
    Impact.Editor.SetLinkedChart(&Chart);
    Impact.Editor.CreateSliders();
    const TSugenoCurveEditor& Bent = Scenario.Editor;
    const TSMFCurveEditor& Shaped = Impact.Editor;
    const std::array<std::array<TSlider*, 3>, 2> Orders = {{
        {Bent.MySliderParam(), Bent.MySliderY0(), Bent.MySliderY1()},
        {Shaped.MySliderParamA(), Shaped.MySliderParamB(), Shaped.MySliderParamPower()},
    }};
    const std::array<TCurveEditor*, 2> Curves = {&Scenario.Editor, &Impact.Editor};
    for (std::size_t K = 0; K < 2; ++K) {
      for (std::size_t I = 0; I < 3; ++I) {
        // Off-centre but inside, so the press lies on the squares and not at their centres.
        Orders[K][I]->SetXValue(C.OnPress[I] ? 95.0 + 5.0 * static_cast<double>(I) : 500);
        Orders[K][I]->SetYValue(C.OnPress[I] ? 110.0 - 5.0 * static_cast<double>(I) : 500);
      }
      Curves[K]->MouseDown(100, 100);
      EXPECT_EQ(Curves[K]->MyDragSlider, C.Caught < 0 ? nullptr : Orders[K][C.Caught])
          << "curve " << K << " caught " << C.Caught;
    }
  }
}

TEST(CurveHandles, OverlappingEndAndBendCatchesTheRightEnd) {
  // A tiny chart puts all three pressure handles within 20 px.
  TFakeChart Chart(0, 1, 0, 20, 0, 1, 20, 0);
  TSugenoComplementFunction Curve;
  TSugenoCurveEditor Scenario([&] { return &Curve; });
  Scenario.SetLinkedChart(&Chart);
  Scenario.CreateSliders();
  struct TCase {
    int X, Y;
    const TSlider* Caught;
  };
  const TCase Cases[] = {
      {10, 10, Scenario.MySliderY1()},    {2, 18, Scenario.MySliderY0()},
      {20, 20, Scenario.MySliderParam()}, {-10, 10, Scenario.MySliderY0()},
      {30, 0, Scenario.MySliderY1()},     {100, 100, nullptr},
  };
  // The presses follow one another with no release between them. Each press is expected to set the
  // caught handle afresh, and the press far off at (100, 100) is expected to clear it.
  for (const TCase& C : Cases) {
    Scenario.MouseDown(C.X, C.Y);
    EXPECT_EQ(Scenario.MyDragSlider, C.Caught) << C.X << "," << C.Y;
  }
}

// ---- dragging the pressure curve ----

TEST(ScenarioDrag, BendHandleStaysInsideAndTheCurveFollowsIt) {
  struct TCase {
    int PX, PY;  // pixel the mouse moves to
    double X, Y; // where the handle ends
  };
  // The bend is held 0.01 inside the box spanned by the ends: X within 2019.01..2099.99 and Y
  // within 700.01..999.99. Pixel (200, 300) lies well inside and reads as (2039, 950).
  const TCase Cases[] = {
      {-100, 600, 2019.01, 800},                              // left of the interval
      {405, 900, 2059.5, 700.01},                             // below the lower end
      {2000, -500, 2099.99, 999.99}, {405, 600, 2059.5, 800}, // the default bend
      {200, 300, 2039, 950},
  };
  for (const TCase& C : Cases) {
    TFakeChart Chart = PressureChart();
    TFakeSeries Series;
    TEditedScenario Edited;
    LinkScenario(Edited, Chart, Series);
    const TSugenoComplementFunction& Scenario = Edited.Curve;
    int Events = 0;
    // Counts the recalculation callbacks that the drag fires.
    Edited.Editor.OnCalculateFunctionValues = [&](TFunction&) { ++Events; };
    const int Fills = Series.Fills;

    Drag(Edited.Editor, Chart, *Edited.Editor.MySliderParam(), C.PX, C.PY);
    const TSlider& Bend = *Edited.Editor.MySliderParam();
    EXPECT_NEAR(Bend.XValue(), C.X, 1e-9) << C.PX << "," << C.PY;
    EXPECT_NEAR(Bend.YValue(), C.Y, 1e-9) << C.PX << "," << C.PY;
    // T and U give the handle's place in the box as fractions, and the series parameter is
    // expected to solve curve(T) = U. For the default bend, T = 0.5 and U = 1/3 give ((0.5 /
    // (2/3)) - 1) / 0.5 = -0.5.
    const double T = (C.X - 2019) / 81;
    const double U = (C.Y - 700) / 300;
    EXPECT_NEAR(Scenario.SeriesParam(), ((1 - T) / (1 - U) - 1) / T, 1e-6);
    EXPECT_NEAR(Scenario.CalculateYValue(Bend.XValue()), Bend.YValue(), 1e-6);
    EXPECT_GT(Events, 0);
    EXPECT_GT(Series.Fills, Fills);
    // Point 50 of the refilled series is expected to lie at the year 2059.5, so its height must
    // match the new curve there.
    EXPECT_DOUBLE_EQ(Series.Points[50].Y, Scenario.CalculateYValue(2059.5));
    EXPECT_EQ(Scenario.Y0(), 700);
    EXPECT_EQ(Scenario.Y1(), 1000);
  }
}

TEST(ScenarioDrag, EndHandlesFollowTheMouseWithoutLimit) {
  struct TCase {
    bool Right;
    int PX, PY;
    double Y0, Y1;
  };
  // Only Y follows the mouse, and it is not clamped: pixel -500 reads as 600 + 1500 / 2 = 1350,
  // pixel -800 as 1500, and pixel 1000 as 600, which is below Y0. The X pixel is ignored, since
  // each end keeps its year.
  const TCase Cases[] = {
      {true, 300, 1000, 700, 600}, // the curve now falls
      {true, 810, -500, 700, 1350},
      {false, 500, 900, 650, 1000},
      {false, 0, -800, 1500, 1000},
  };
  for (const TCase& C : Cases) {
    TFakeChart Chart = PressureChart();
    TFakeSeries Series;
    TEditedScenario Edited;
    LinkScenario(Edited, Chart, Series);
    const TSugenoComplementFunction& Scenario = Edited.Curve;
    const TSugenoCurveEditor& Editor = Edited.Editor;
    const TSlider& End = C.Right ? *Editor.MySliderY1() : *Editor.MySliderY0();
    Drag(Edited.Editor, Chart, End, C.PX, C.PY);
    EXPECT_DOUBLE_EQ(Scenario.Y0(), C.Y0);
    EXPECT_DOUBLE_EQ(Scenario.Y1(), C.Y1);
    EXPECT_EQ(Scenario.SeriesParam(), -0.5);
    EXPECT_EQ(End.XValue(), C.Right ? 2100 : 2019);
    EXPECT_DOUBLE_EQ(End.YValue(), C.Right ? C.Y1 : C.Y0);
    // The bend keeps its year and drops onto the reshaped curve, while the series parameter stays
    // at -0.5.
    EXPECT_EQ(Editor.MySliderParam()->XValue(), 2059.5);
    EXPECT_DOUBLE_EQ(Editor.MySliderParam()->YValue(), Scenario.CalculateYValue(2059.5));
    EXPECT_DOUBLE_EQ(Scenario.CalculateYValue(2019), C.Y0);
    EXPECT_DOUBLE_EQ(Scenario.CalculateYValue(2100), C.Y1);
    EXPECT_DOUBLE_EQ(Series.Points.back().Y, C.Y1);
  }
}

TEST(ScenarioDrag, TooNarrowARiseKeepsTheBend) {
  // With the 0.01 margin, the heights allowed for the bend, Y0 + 0.01..Y1 - 0.01, form an empty
  // range for each of these Y1, and every move is expected to leave the parameter at 0.3.
  for (double Y1 : {700.0, 700.005, 700.01}) {
    // Pressure 699..701 spans 1000 px, so pixels 0, 500 and 1000 read as 701, 700 and 699: above,
    // at and below the lower end.
    TFakeChart Chart(0, 10, 0, 1000, 699, 701, 1000, 0);
    TFakeSeries Series;
    TSugenoComplementFunction Scenario;
    TSugenoCurveEditor Editor([&] { return &Scenario; });
    Scenario.SetX1(10);
    Scenario.SetY0(700);
    Scenario.SetY1(Y1);
    Scenario.SetSeriesParam(0.3);
    Editor.SetLinkedChart(&Chart);
    Editor.SetLinkedSeries(&Series);
    Editor.CreateSliders();
    Editor.MouseDown(Chart.XPixel(5), Chart.YPixel(Editor.MySliderParam()->YValue()));
    ASSERT_EQ(Editor.MyDragSlider, Editor.MySliderParam());
    for (int PY : {0, 500, 1000}) {
      Editor.MouseMove(400, PY);
      EXPECT_EQ(Scenario.SeriesParam(), 0.3) << Y1 << " " << PY;
    }
  }
}

// ---- dragging the impact curve ----

TEST(ImpactDrag, HandlesStayWithinTheirLimits) {
  enum THandle { Start, End, Shape };
  struct TCase {
    THandle Handle;
    int PX, PY;
    double A, B;
    double ShapeX, ShapeY; // for the shape handle only
  };
  // Limits read from the cases: A stays within 10..B - 10 (640 when B = 650), and B stays within A
  // + 10..990. The shape handle stays within A + 10..B - 10 across and 1..99 up. The start and end
  // handles keep heights 0 and 100 whatever the Y pixel is. Pixel (200, 600) reads as (200, 40).
  const TCase Cases[] = {
      {Start, -500, 1000, 10, 650, 0, 0},  {Start, 5000, 1000, 640, 650, 0, 0},
      {Start, 300, 200, 300, 650, 0, 0},   {End, 0, 0, 50, 60, 0, 0},
      {End, 5000, 0, 50, 990, 0, 0},       {End, 800, 500, 50, 800, 0, 0},
      {Shape, -100, 2000, 50, 650, 60, 1}, {Shape, 5000, -500, 50, 650, 640, 99},
      {Shape, 350, 500, 50, 650, 350, 50}, {Shape, 200, 600, 50, 650, 200, 40},
  };
  for (const TCase& C : Cases) {
    TFakeChart Chart = ImpactChart();
    TFakeSeries Series;
    TEditedImpact Edited;
    LinkImpact(Edited, Chart, Series);
    const TSMFFunction& Impact = Edited.Curve;
    const TSMFCurveEditor& Editor = Edited.Editor;
    const double ShapeHeight = Editor.MySliderParamPower()->YValue();
    const TSlider* Handles[] = {Editor.MySliderParamA(), Editor.MySliderParamB(),
                                Editor.MySliderParamPower()};
    const int Fills = Series.Fills;
    Drag(Edited.Editor, Chart, *Handles[C.Handle], C.PX, C.PY);
    const std::string Where =
        std::to_string(C.Handle) + " to " + std::to_string(C.PX) + "," + std::to_string(C.PY);

    EXPECT_DOUBLE_EQ(Impact.ParamA(), C.A) << Where;
    EXPECT_DOUBLE_EQ(Impact.ParamB(), C.B) << Where;
    EXPECT_GT(Series.Fills, Fills) << Where;
    const TSlider& Moved = *Handles[C.Handle];
    const TSlider& ShapeHandle = *Editor.MySliderParamPower();
    if (C.Handle == Shape) {
      EXPECT_NEAR(ShapeHandle.XValue(), C.ShapeX, 1e-9) << Where;
      EXPECT_NEAR(ShapeHandle.YValue(), C.ShapeY, 1e-9) << Where;
      // The power is solved so that the curve passes through the handle, and it stays positive
      // even at the clamped corners.
      EXPECT_GT(Impact.ParamPower(), 0) << Where;
      EXPECT_NEAR(Impact.CalculateYValue(C.ShapeX), C.ShapeY, 1e-9) << Where;
    } else {
      EXPECT_DOUBLE_EQ(Moved.XValue(), C.Handle == Start ? Impact.ParamA() : Impact.ParamB());
      EXPECT_EQ(Moved.YValue(), C.Handle == Start ? 0 : 100) << Where;
      EXPECT_EQ(Impact.ParamPower(), 0.2) << Where;
      // Moving an end keeps the power and the shape handle's height; the shape handle only slides
      // across to where the new curve has that height.
      EXPECT_EQ(ShapeHandle.YValue(), ShapeHeight) << Where;
      EXPECT_NEAR(Impact.CalculateYValue(ShapeHandle.XValue()), ShapeHeight, 1e-6) << Where;
    }
  }
}

TEST(ImpactDrag, ShapeHandleThroughTheMiddleSetsPowerOne) {
  TFakeChart Chart = ImpactChart();
  TFakeSeries Series;
  TEditedImpact Impact;
  LinkImpact(Impact, Chart, Series);
  // Value (350, 50) is the midpoint of 50..650 at half of 100, and 100 * 0.5^p = 50 holds only for
  // p = 1.
  Drag(Impact.Editor, Chart, *Impact.Editor.MySliderParamPower(), 350, 500);
  EXPECT_DOUBLE_EQ(Impact.Curve.ParamPower(), 1);
}

TEST(ImpactDrag, ShapeHandleOnTheStartKeepsThePower) {
  TFakeChart Chart = ImpactChart();
  TFakeSeries Series;
  TEditedImpact Impact;
  LinkImpact(Impact, Chart, Series);
  // Pixel 5000 pushes A to its limit of 640, which leaves 10 between A and B. No shape drag,
  // whether left of, inside or right of that gap, is expected to change the power.
  Drag(Impact.Editor, Chart, *Impact.Editor.MySliderParamA(), 5000, 1000);
  ASSERT_DOUBLE_EQ(Impact.Curve.ParamA(), 640);
  for (int PX : {300, 645, 900}) {
    Drag(Impact.Editor, Chart, *Impact.Editor.MySliderParamPower(), PX, 500);
    EXPECT_EQ(Impact.Curve.ParamPower(), 0.2) << PX;
  }
}

// ---- idle curves ----

TEST(CurveHandles, MovesWithoutACaughtHandleChangeNothing) {
  TFakeChart Chart = ImpactChart();
  TFakeSeries Series;
  TEditedImpact EditedImpact;
  LinkImpact(EditedImpact, Chart, Series);
  TFakeChart View = PressureChart();
  TEditedScenario EditedScenario;
  LinkScenario(EditedScenario, View, Series);
  TSMFCurveEditor& Impact = EditedImpact.Editor;
  TSugenoCurveEditor& Scenario = EditedScenario.Editor;
  int Events = 0;
  Impact.OnCalculateFunctionValues = [&](TFunction&) { ++Events; };
  Scenario.OnCalculateFunctionValues = [&](TFunction&) { ++Events; };
  const int Fills = Series.Fills;

  // Never pressed; pressed on nothing; released after a drag.
  Impact.MouseMove(50, 1000);
  Scenario.MouseMove(405, 600);
  Impact.MouseDown(500, 700);
  Scenario.MouseDown(500, 900);
  EXPECT_FALSE(Impact.SliderDragging());
  EXPECT_FALSE(Scenario.SliderDragging());
  Impact.MouseMove(50, 1000);
  Scenario.MouseMove(405, 600);
  // A press on the start handle's pixel and a release there, with no move between them, are
  // expected to fire no recalculation and no fill. The move after the release then finds nothing
  // caught.
  Impact.MouseDown(50, 1000);
  Impact.MouseUp(50, 1000);
  Impact.MouseMove(300, 1000);
  Scenario.MouseUp(0, 0);

  EXPECT_EQ(Events, 0);
  EXPECT_EQ(Series.Fills, Fills);
  EXPECT_EQ(EditedImpact.Curve.ParamA(), 50);
  EXPECT_EQ(EditedImpact.Curve.ParamB(), 650);
  EXPECT_EQ(EditedImpact.Curve.ParamPower(), 0.2);
  EXPECT_EQ(Impact.MySliderParamA()->XValue(), 50);
  EXPECT_EQ(EditedScenario.Curve.SeriesParam(), -0.5);
  EXPECT_EQ(Scenario.MySliderParam()->XValue(), 2059.5);
}
