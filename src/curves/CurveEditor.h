// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChartLink.h"
#include "Function.h"
#include "Slider.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

// Shapes a curve by three handles on the chart that shows it: the handles, the one the mouse
// holds, pixels to values, and the series the curve is drawn into. The view that edits a curve
// owns its editor and hands it a function that finds the curve each time it is asked, so the
// document may be replaced by assignment, or the curve be another, while the editor lives.
class TCurveEditor {
public:
  TCurveEditor(const TCurveEditor&) = delete;
  TCurveEditor& operator=(const TCurveEditor&) = delete;
  virtual ~TCurveEditor() = default;

  // The curve edited now; none while the view shows none.
  virtual TFunction* Curve() const = 0;
  // Runs a change of the curve, made on it or on what holds it; when the curve's numbers
  // differ after it, the handles follow as the kind says, the change event is raised and the
  // series refilled.
  virtual void Edit(const std::function<void()>& Change) = 0;

  TChart* LinkedChart() const { return FLinkedChart; }
  // Only stores: the handles created from then on are drawn on it.
  void SetLinkedChart(TChart* Chart) { FLinkedChart = Chart; }
  TLineSeries* LinkedSeries() const { return FLinkedSeries; }
  // A series other than the one it has is filled at once, with the change event.
  void SetLinkedSeries(TLineSeries* Series);

  // Raised on every change of the curve made through the editor, before the series is refilled.
  std::function<void(TFunction& Sender)> OnCalculateFunctionValues;

  // Replaces the handles by three at their home places on the curve as it is now; ends a drag.
  void CreateSliders();
  // Paints the handles in their drawing order.
  void DrawOnChart() const;
  // Catches the handle under the pixel, the last hit in drawing order, so the one painted on
  // top; none when no handle is there.
  void MouseDown(int X, int Y);
  // Moves the caught handle to the pixel within its limits and changes the curve with it.
  void MouseMove(int X, int Y);
  void MouseUp(int X, int Y);
  bool SliderDragging() const { return MyDragSlider != nullptr; }

  TSlider* MyDragSlider = nullptr;

protected:
  TCurveEditor() = default;
  // A handle by its place in drawing order, which is the order of catching too; none before
  // CreateSliders.
  TSlider* Handle(std::size_t Index) const { return FHandles[Index].get(); }
  // The x of each handle at home on the curve, in drawing order.
  virtual std::array<double, 3> HomeXValues(const TFunction& Curve) const = 0;
  // Moves the caught handle to the point and changes the curve.
  virtual void Drag(TFunction& Curve, double XValue, double YValue) = 0;
  // Raises the change event and refills the series.
  void Changed();

private:
  TChart* FLinkedChart = nullptr;
  TLineSeries* FLinkedSeries = nullptr;
  std::array<std::unique_ptr<TSlider>, 3> FHandles;
};

// An editor of one kind of curve.
template <class TCurve> class TCurveEditorOf : public TCurveEditor {
public:
  using TCurveSource = std::function<TCurve*()>;

  TCurve* Curve() const override { return FSource ? FSource() : nullptr; }

  void Edit(const std::function<void()>& Change) override {
    std::optional<TCurve> Was;
    if (const TCurve* Before = Curve())
      Was = *Before;
    Change();
    TCurve* Now = Curve();
    if (!Now || (Was && *Was == *Now))
      return;
    Follow(Was ? &*Was : nullptr, *Now);
    Changed();
  }

protected:
  explicit TCurveEditorOf(TCurveSource Source) : FSource(std::move(Source)) {}
  // Moves the handles that follow a changed parameter; Was is none for a curve not there before.
  virtual void Follow(const TCurve* /*Was*/, const TCurve& /*Now*/) {}

private:
  TCurveSource FSource;
};

// The pressure development's handles: the bend in the middle and the two ends.
class TSugenoCurveEditor : public TCurveEditorOf<TSugenoComplementFunction> {
public:
  explicit TSugenoCurveEditor(TCurveSource Source);

  TSlider* MySliderParam() const { return Handle(0); }
  TSlider* MySliderY0() const { return Handle(1); }
  TSlider* MySliderY1() const { return Handle(2); }

protected:
  std::array<double, 3> HomeXValues(const TFunction& Curve) const override;
  void Drag(TFunction& Curve, double XValue, double YValue) override;
};

// The impact functions' handles: the start and the end of the rise, and its shape.
class TSMFCurveEditor : public TCurveEditorOf<TSMFFunction> {
public:
  explicit TSMFCurveEditor(TCurveSource Source);

  TSlider* MySliderParamA() const { return Handle(0); }
  TSlider* MySliderParamB() const { return Handle(1); }
  TSlider* MySliderParamPower() const { return Handle(2); }

protected:
  std::array<double, 3> HomeXValues(const TFunction& Curve) const override;
  void Drag(TFunction& Curve, double XValue, double YValue) override;
  // The start and end handles stand at their parameters; the shape handle keeps its height
  // and slides onto the changed curve.
  void Follow(const TSMFFunction* Was, const TSMFFunction& Now) override;

private:
  void SlideShapeHandle(const TSMFFunction& Curve) const;
};
