// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a user does to a project, through the real controls: drags with the mouse, buttons,
// dialogs answered with OK or Cancel. Each returns false when the window did not show what
// a user would have needed (a dialog that never came, a bar that is not there).

#include "GuiTestSupport.h"
#include "app/AppDialogs.h"
#include "app/MainForm.h"
#include "curves/CurveChartView.h"
#include "impacts/ImpactsForm.h"
#include "measures/MeasuresForm.h"
#include "measures/TimeLinesForm.h"
#include "measures/TimelineBar.h"
#include "project/CaseInfoForm.h"
#include "scenarios/EnsembleForm.h"
#include "scenarios/PressuresForm.h"
#include "scenarios/SeriesValuesDialog.h"

#include <QComboBox>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <cmath>

namespace UserActions {

inline bool Click(QWidget& Window, const char* Name) {
  auto* Button = Window.findChild<QPushButton*>(Name);
  if (!Button || !Button->isEnabled())
    return false;
  Button->click();
  return true;
}

// Runs Command while Script answers its dialogs; true when every answer was used as meant.
inline bool Run(QList<TModalScript::TAction> Answers, const std::function<void()>& Command) {
  TModalScript Script(std::move(Answers));
  Command();
  return Script.Finish();
}

// The program on its project page, shown at a size where every control has room.
inline std::unique_ptr<TForm1> OpenProjectWindow() {
  auto Window = CreateProgramWindows();
  if (!Run({Answer<TCaseInfoForm>(true)}, [&] { Click(*Window, "ButtonStartWithNewProject"); }))
    return nullptr;
  Window->showNormal();
  Window->resize(1400, 900);
  Window->show();
  Window->activateWindow();
  if (!QTest::qWaitForWindowExposed(Window.get()) || !QTest::qWaitForWindowActive(Window.get()))
    return nullptr;
  QCoreApplication::processEvents();
  return Window;
}

// A key pressed in the main window, as after a click on it: a closed dialog leaves no
// window active on the offscreen platform.
inline bool PressKey(TForm1& Window, Qt::Key Key, Qt::KeyboardModifiers Modifiers) {
  QApplication::setActiveWindow(&Window);
  if (!QTest::qWaitForWindowActive(&Window))
    return false;
  QTest::keyClick(&Window, Key, Modifiers);
  return true;
}

inline void ShowTab(TForm1& Window, const char* Tab) {
  auto* Tabs = Window.findChild<QTabWidget*>("PageControl1");
  Tabs->setCurrentWidget(Window.findChild<QWidget*>(Tab));
  QCoreApplication::processEvents();
}

inline QPoint PixelOf(const TCurveChartView* Chart, const TSlider* Handle) {
  return QPoint(static_cast<int>(std::lround(Chart->BottomValueToPixel(Handle->XValue()))),
                static_cast<int>(std::lround(Chart->LeftValueToPixel(Handle->YValue()))));
}

// Press on a handle, several moves, release: one gesture. False when the handle lies
// outside the chart, out of the mouse's reach.
inline bool DragHandle(TCurveChartView* Chart, const TSlider* Handle, QPoint By) {
  QWidget* View = Chart->viewport();
  const QPoint From = PixelOf(Chart, Handle);
  if (!View->rect().contains(From))
    return false;
  QTest::mousePress(View, Qt::LeftButton, {}, From);
  for (int Step = 1; Step <= 4; ++Step)
    QTest::mouseMove(View, From + By * Step / 4);
  QTest::mouseRelease(View, Qt::LeftButton, {}, From + By);
  return true;
}

// Handle: 0 first end, 1 bend, 2 last end.
inline bool DragPressure(TForm1& Window, int Handle, QPoint By) {
  ShowTab(Window, "TabSheet2");
  const TSugenoCurveEditor& Editor = Window.PressuresForm()->CurveEditor();
  const TSlider* Slider = Handle == 0   ? Editor.MySliderY0()
                          : Handle == 1 ? Editor.MySliderParam()
                                        : Editor.MySliderY1();
  if (!Slider)
    return false;
  return DragHandle(Window.PressuresForm()->PressuresDefinitionChart(), Slider, By);
}

// Handle: 0 ParamA, 1 ParamB, 2 power.
inline bool DragImpact(TForm1& Window, bool Population, int Handle, QPoint By) {
  ShowTab(Window, Population ? "PopulationImpactSheet" : "AssetsImpactSheet");
  TImpactsForm* Form = Population ? Window.PopulationImpactForm() : Window.AssetsImpactForm();
  const TSMFCurveEditor& Editor = Form->CurveEditor();
  const TSlider* Slider = Handle == 0   ? Editor.MySliderParamA()
                          : Handle == 1 ? Editor.MySliderParamB()
                                        : Editor.MySliderParamPower();
  if (!Slider)
    return false;
  return DragHandle(Form->ImpactDefinitionChart(), Slider, By);
}

// The pressure editor's "Values" dialog with a new first value.
inline bool PressureValues(TForm1& Window, bool Ok, double First) {
  ShowTab(Window, "TabSheet2");
  return Run({Answer<TPressuresValueDialog>(
                 Ok, [First](TPressuresValueDialog* D) { D->SetValue1(First); })},
             [&] { Click(*Window.PressuresForm(), "Button1"); });
}

inline bool PressureAxis(TForm1& Window, bool Ok, double Min, double Max) {
  ShowTab(Window, "TabSheet2");
  return Run({Answer<TScenarioLeftAxisDialog>(Ok,
                                              [Min, Max](TScenarioLeftAxisDialog* D) {
                                                D->SetMinValue(Min);
                                                D->SetMaxValue(Max);
                                              })},
             [&] { Click(*Window.PressuresForm(), "AxisButton"); });
}

inline bool ImpactAxis(TForm1& Window, bool Population, bool Ok, double Max) {
  ShowTab(Window, Population ? "PopulationImpactSheet" : "AssetsImpactSheet");
  TImpactsForm* Form = Population ? Window.PopulationImpactForm() : Window.AssetsImpactForm();
  return Run({Answer<TImpactMaxXValueDialog>(
                 Ok, [Max](TImpactMaxXValueDialog* D) { D->SetMaxValue(Max); })},
             [&] { Click(*Form, "ImpactAxisButton"); });
}

// "New..." with another pressure range and last year.
inline bool NewCase(TForm1& Window, bool Ok, double Range, int LastYear) {
  return Run({Answer<TCaseInfoForm>(Ok,
                                    [Range, LastYear](TCaseInfoForm* D) {
                                      D->SetPressureRangeValue(Range);
                                      D->SetLastYear(LastYear);
                                    })},
             [&] { Click(Window, "Button3"); });
}

inline TModalScript::TAction AnswerName(bool Ok, const QString& Name) {
  return [Ok, Name](QWidget* Dialog) {
    auto* Prompt = qobject_cast<QInputDialog*>(Dialog);
    if (!Prompt || Prompt->objectName() != "AlternativeNamePrompt")
      return false;
    Prompt->setTextValue(Name);
    QMetaObject::invokeMethod(Prompt, Ok ? "accept" : "reject");
    return true;
  };
}

inline bool AddAlternative(TForm1& Window, bool Ok, const QString& Name) {
  ShowTab(Window, "DashboardPage");
  return Run({AnswerName(Ok, Name)},
             [&] { Click(*Window.MeasuresForm(), "AddAlternativeButton"); });
}

inline bool RenameAlternative(TForm1& Window, bool Ok, const QString& Name) {
  ShowTab(Window, "DashboardPage");
  return Run({AnswerName(Ok, Name)},
             [&] { Click(*Window.MeasuresForm(), "RenameAlternativeButton"); });
}

inline bool DeleteAlternative(TForm1& Window) {
  ShowTab(Window, "DashboardPage");
  return Run({}, [&] { Click(*Window.MeasuresForm(), "DeleteAlternativeButton"); });
}

inline bool SelectAlternative(TForm1& Window, int Index) {
  ShowTab(Window, "DashboardPage");
  auto* List = Window.MeasuresForm()->findChild<QListWidget*>("AlternativesListBox");
  if (Index < 0 || Index >= List->count())
    return false;
  QTest::mouseClick(List->viewport(), Qt::LeftButton, {},
                    List->visualItemRect(List->item(Index)).center());
  return Window.Document().Measures.CurrentAlternativeIndex() == Index;
}

inline bool AddMeasure(TForm1& Window, bool Ok, const QString& Caption) {
  ShowTab(Window, "DashboardPage");
  return Run({Answer<TAddMeasureDialog>(
                 Ok, [Caption](TAddMeasureDialog* D) { D->SetMeasureCaption(Caption); })},
             [&] { Click(*Window.MeasuresForm(), "Button1"); });
}

// Clicks the bar of the measure at Index of the current alternative.
inline bool SelectMeasure(TForm1& Window, int Index) {
  ShowTab(Window, "DashboardPage");
  const QList<TTimelineBar*> Bars = Window.TimeLinesForm()->TimeLines();
  if (Index < 0 || Index >= Bars.size())
    return false;
  TTimelineBar* Bar = Bars[Index];
  QTest::mouseClick(Bar, Qt::LeftButton, {}, QPoint(2, Bar->height() / 2));
  return Window.CurrentMeasure() != nullptr;
}

inline bool DeleteMeasure(TForm1& Window) {
  ShowTab(Window, "DashboardPage");
  return Run({}, [&] { Click(*Window.MeasuresForm(), "Button2"); });
}

// Types Text into the grid cell of Row for the current measure and presses Enter.
inline bool EditCell(TForm1& Window, int Row, const QString& Text) {
  ShowTab(Window, "DashboardPage");
  QTableWidget* Grid = Window.MeasuresForm()->PropertiesGrid();
  if (!Window.CurrentMeasure())
    return false;
  Grid->setCurrentCell(0, 0);
  const QModelIndex Index = Grid->model()->index(Row, 1);
  Grid->scrollTo(Index);
  QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Grid->visualRect(Index).center());
  QWidget* Editor = Grid->indexWidget(Index);
  if (!Editor)
    return false;
  TypeInto(Editor, Text);
  QTest::keyClick(Editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  return true;
}

// Drags the body of the current measure's bar by Years.
inline bool DragCurrentBar(TForm1& Window, double Years, bool Body = true) {
  ShowTab(Window, "DashboardPage");
  TTimelineBar* Bar = Window.TimeLinesForm()->TimeLineOf(Window.CurrentMeasure());
  if (!Bar || Bar->width() < 50)
    return false;
  const QRectF Area = Body ? Bar->SectionRect() : Bar->EndHandleRect();
  if (Area.width() < 1)
    return false;
  const QPoint From(static_cast<int>(std::lround(Area.center().x())), Bar->height() / 2);
  const double Edge = Body ? Bar->SectionStart() : Bar->SectionEnd();
  const int Shift = static_cast<int>(std::lround(Bar->XOfTime(Edge + Years) - Bar->XOfTime(Edge)));
  QTest::mousePress(Bar, Qt::LeftButton, {}, From);
  for (int Step = 1; Step <= 3; ++Step)
    QTest::mouseMove(Bar, From + QPoint(Shift * Step / 3, 0));
  QTest::mouseRelease(Bar, Qt::LeftButton, {}, From + QPoint(Shift, 0));
  return true;
}

// Picks "In the start year" (0) or "At the tipping point" (1) for the current measure with
// the keyboard, as a user steps through the choice.
inline bool SwitchTrigger(TForm1& Window, int Choice) {
  ShowTab(Window, "DashboardPage");
  auto* Combo = Window.MeasuresForm()->findChild<QComboBox*>("TriggerComboBox");
  if (!Window.CurrentMeasure() || !Combo || !Combo->isEnabled())
    return false;
  if (Combo->currentIndex() == Choice)
    return true;
  Combo->setFocus();
  QTest::keyClick(Combo, Choice == 1 ? Qt::Key_Down : Qt::Key_Up);
  QCoreApplication::processEvents();
  return Combo->currentIndex() == Choice;
}

// Adds a scenario named Name, answering its prompt with OK or Cancel.
inline bool AddScenario(TForm1& Window, bool Ok, const QString& Name) {
  ShowTab(Window, "TabSheet2");
  return Run(
      {Answer<QInputDialog>(Ok, [Name](QInputDialog* Prompt) { Prompt->setTextValue(Name); })},
      [&] { Click(*Window.PressuresForm(), "AddScenarioButton"); });
}

// Chooses scenario Index in the pressure editor's list, a step at a time with the keyboard.
inline bool ChooseScenario(TForm1& Window, int Index) {
  ShowTab(Window, "TabSheet2");
  auto* Combo = Window.PressuresForm()->findChild<QComboBox*>("ScenarioComboBox");
  if (!Combo || Index < 0 || Index >= Combo->count())
    return false;
  Combo->setFocus();
  while (Combo->currentIndex() != Index) {
    const int Before = Combo->currentIndex();
    QTest::keyClick(Combo, Index > Before ? Qt::Key_Down : Qt::Key_Up);
    if (Combo->currentIndex() == Before)
      return false;
  }
  QCoreApplication::processEvents();
  return Window.Document().Pressures.CurrentScenarioIndex() == Index;
}

// Picks "Curve" or "Yearly values" for the current scenario with the keyboard. The base of a
// sampled ensemble refuses yearly values with a message and stays a curve.
inline bool SwitchScenarioKind(TForm1& Window, bool Yearly) {
  ShowTab(Window, "TabSheet2");
  auto* Combo = Window.PressuresForm()->findChild<QComboBox*>("ScenarioKindComboBox");
  const TPressureScenario& Pressures = Window.Document().Pressures;
  const int Current = Pressures.CurrentScenarioIndex();
  if (!Combo || Pressures.IsSeriesScenario(Current) == Yearly)
    return Combo != nullptr;
  const bool Refused = Yearly && Pressures.IsEnsembleBase(Current);
  QString Message;
  QList<TModalScript::TAction> Answers;
  if (Refused)
    Answers << ReadMessage(&Message);
  const bool Answered = Run(Answers, [&] {
    Combo->setFocus();
    QTest::keyClick(Combo, Yearly ? Qt::Key_Down : Qt::Key_Up);
    QCoreApplication::processEvents();
  });
  const bool Now = Pressures.IsSeriesScenario(Current);
  return Answered && Now == (Yearly && !Refused) && Combo->currentIndex() == (Now ? 1 : 0);
}

// "Values..." of a scenario of yearly values: Edit works on the table, then OK or Cancel.
inline bool EditYearlyValues(TForm1& Window, bool Ok,
                             std::function<void(TSeriesValuesDialog*)> Edit = {}) {
  ShowTab(Window, "TabSheet2");
  return Run({Answer<TSeriesValuesDialog>(Ok, std::move(Edit))},
             [&] { Click(*Window.PressuresForm(), "Button1"); });
}

inline void SetValueCell(TSeriesValuesDialog* Dialog, int Row, int Column, const QString& Text) {
  Dialog->ValuesTable()->item(Row, Column)->setText(Text);
}

inline bool ChartSettings(TForm1& Window, bool Ok, const QString& PressureLabel, int Factor) {
  return Run({Answer<TChartsColorForm>(Ok,
                                       [PressureLabel, Factor](TChartsColorForm* D) {
                                         D->SetPressureCaption(PressureLabel);
                                         D->SetCummulativeCostFactor(Factor);
                                       })},
             [&] { Click(Window, "ButtonChartSettings"); });
}

// ---- the ensemble tab ----

inline bool NewSampledEnsemble(TForm1& Window) {
  ShowTab(Window, "EnsembleSheet");
  if (Window.Document().Pressures.Ensemble())
    return false;
  return Run({}, [&] { Click(*Window.EnsembleForm(), "NewSampledEnsembleButton"); });
}

// Button opens the table dialog; FileName is chosen, or the dialog cancelled when empty. A
// table the reader refuses is expected to be told.
inline bool ImportEnsembleTable(TForm1& Window, const char* Button, const QString& FileName,
                                bool Refused) {
  ShowTab(Window, "EnsembleSheet");
  QList<TModalScript::TAction> Answers{FileName.isEmpty() ? Answer<QFileDialog>(false)
                                                          : SelectFile(FileName)};
  QString Message;
  if (Refused)
    Answers << ReadMessage(&Message);
  bool Clicked = false;
  return Run(Answers, [&] { Clicked = Click(*Window.EnsembleForm(), Button); }) && Clicked;
}

// Types Text into a field of the ensemble and presses Enter; a refusal is expected to be told.
inline bool EditEnsembleField(TForm1& Window, const char* Field, const QString& Text,
                              bool Refused) {
  ShowTab(Window, "EnsembleSheet");
  auto* Widget = Window.EnsembleForm()->findChild<QWidget*>(Field);
  if (!Widget || !Widget->isVisible())
    return false;
  QString Message;
  return Run(Refused ? QList<TModalScript::TAction>{ReadMessage(&Message)}
                     : QList<TModalScript::TAction>{},
             [&] {
               TypeInto(Widget, Text);
               QTest::keyClick(Widget, Qt::Key_Return);
               QCoreApplication::processEvents();
             });
}

// Chooses an entry of one of the ensemble's lists (the base, the kind) a step at a time with
// the keyboard; Answers for the dialogs the choice opens.
inline bool ChooseInEnsembleList(TForm1& Window, const char* List, int Index,
                                 QList<TModalScript::TAction> Answers = {}) {
  ShowTab(Window, "EnsembleSheet");
  auto* Combo = Window.EnsembleForm()->findChild<QComboBox*>(List);
  if (!Combo || !Combo->isVisible() || Index < 0 || Index >= Combo->count())
    return false;
  return Run(Answers, [&] {
    Combo->setFocus();
    while (Combo->currentIndex() != Index) {
      const int Before = Combo->currentIndex();
      QTest::keyClick(Combo, Index > Before ? Qt::Key_Down : Qt::Key_Up);
      if (Combo->currentIndex() == Before)
        break;
    }
    QCoreApplication::processEvents();
  });
}

inline bool RemoveEnsemble(TForm1& Window) {
  ShowTab(Window, "EnsembleSheet");
  return Run({}, [&] { Click(*Window.EnsembleForm(), "RemoveEnsembleButton"); });
}

} // namespace UserActions
