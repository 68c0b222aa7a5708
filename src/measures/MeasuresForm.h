// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Alternatives.h"
#include "Resolution.h"

#include <QSpinBox>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QTableWidget;

// The whole-number editor of the grid. It shows any value, also one outside its bounds as read
// from a file; its arrows keep to the bounds, and the grid clamps a typed value on commit.
class TGridSpinEdit : public QSpinBox {
  Q_OBJECT
public:
  TGridSpinEdit(long long LowerBound, long long UpperBound, QWidget* Parent = nullptr);
  long long LowerBound() const { return FLowerBound; }
  long long UpperBound() const { return FUpperBound; }
  void stepBy(int Steps) override;

private:
  long long FLowerBound;
  long long FUpperBound;
};

// The alternatives and measures editor: the list of alternatives with Add, Delete and
// Rename, the measure buttons and the properties grid of the current measure.
class TMeasuresForm : public QWidget {
  Q_OBJECT
public:
  // Grid rows; row 0 holds the column headers.
  enum TRow {
    RowName = 1,
    RowColor,
    RowCopingCapacity,
    RowReductionSensitivity,
    RowDecreaseHazard,
    RowStartYear,
    RowStarts,
    RowLeadTime,
    RowEndYear,
    RowInvestmentCosts,
    RowOperationalCosts,
    RowCoBenefits,
    RowActive
  };

  explicit TMeasuresForm(QWidget* Parent = nullptr);

  // The units the grid names its rows with, as the case settings hold them at the time.
  using TUnitsText = std::function<QString()>;
  // Binds the editor to the alternatives it edits and the units of the case it shows.
  void SetAlternatives(TAlternatives* Alternatives, TUnitsText PressureUnits,
                       TUnitsText MoneyUnits);
  // Refills the list of alternatives from the model and selects the current one.
  void ShowAlternatives();
  // The current alternative's measures as the current scenario takes them, and that
  // scenario's name: a measure that begins at the tipping point shows the year it begins in.
  std::function<std::optional<TEvaluatedMeasures>()> EvaluatedMeasuresProvider;
  std::function<QString()> ScenarioNameProvider;

  TAlternatives& Alternatives() const { return *FAlternatives; }
  int AlternativesCount() const { return FAlternatives->AlternativesCount(); }
  QString AlternativeName(int Index) const;
  int CurrentAlternativeIndex() const { return FAlternatives->CurrentAlternativeIndex(); }
  void SetCurrentAlternativeIndex(int Index);
  TMeasureList* CurrentAlternativeMeasureList() const;
  void SetFirstYear(int Value) { FAlternatives->SetFirstYear(Value); }
  void SetLastYear(int Value) { FAlternatives->SetLastYear(Value); }
  QString PressureUnits() const;
  QString MoneyUnitsLabel() const;

  // Shows the current alternative's measure at Index in the grid; none (-1) disables the grid
  // and shows "[none]".
  void ShowMeasureParams(int Index);
  // The width at which the grid's value column shows its widest fixed content, the choice of
  // how a measure starts, whole.
  int NeededWidth() const;
  TMeasure* ShownMeasure() const;

  // The end of a cell edit: stores a changed value in the measure and reports it.
  void PropertiesGridEditCellDone(int ACol, int ARow);
  // The bounds of a whole-number row (start year, lead time, end year, co-benefits) for a
  // measure; empty (lower above upper) when the other year leaves no room.
  static std::pair<long long, long long> WholeRowBounds(int Row, const TMeasure& Measure);
  void PropertiesGridCheckBoxClick(int ACol, int ARow, bool State);
  // "Starts": 0 in the start year, 1 at the tipping point. Back in the start year, the measure
  // begins where it began under the current scenario, so that nothing moves.
  void PropertiesGridTriggerChange(int Choice);
  // The texts of the "Starts" choices.
  static const char* const TriggerChoices[2];
  void AlternativesListBoxClick();
  void AddAlternativeActionExecute();
  void DeleteAlternativeActionExecute();
  void RenameAlternativeActionExecute();

  QTableWidget* PropertiesGrid() const { return FGrid; }

  std::function<void(TMeasuresForm& Sender)> OnAddMeasureClicked;
  std::function<void(TMeasuresForm& Sender)> OnDeleteMeasureClicked;
  std::function<void(TMeasuresForm& Sender, TMeasure* Measure)> OnAfterMeasureChanged;
  std::function<void(TMeasuresForm& Sender)> OnAlternativeIndexChanged;
  std::function<void(TMeasuresForm& Sender)> OnAlternativeCountChanged;
  // Raised after the current alternative got a name from the prompt.
  std::function<void(TMeasuresForm& Sender)> OnAlternativeRenamed;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  // Asks for an alternative's name; Cancel yields the proposal.
  QString AskAlternativeName(const QString& Proposal);
  void SetCellText(int Row, const QString& Text);
  // The year the shown measure begins in under the current scenario; none when unknown.
  std::optional<std::int32_t> ResolvedBeginYear() const;
  void ShowTrigger();
  void RaiseAfterMeasureChanged();
  void PickColor();
  void RaiseCountThenIndex();

  TAlternatives* FAlternatives = nullptr;
  TUnitsText FPressureUnits;
  TUnitsText FMoneyUnits;
  // The shown measure's index in the current alternative; -1 for none.
  int FMeasureIndex = -1;
  QListWidget* AlternativesListBox;
  QTableWidget* FGrid;
  QCheckBox* ActiveCheckBox;
  QComboBox* TriggerComboBox;
  bool FShowing = false;
  // Whether the current mouse press already reported a change of row.
  bool FPressChangedRow = false;
};
