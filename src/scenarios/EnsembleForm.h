// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EnsembleEdit.h"
#include "PressureScenario.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QSplitter;
class QStackedWidget;
class TFanBandsWorker;
class TFanChartView;
class TNumberEdit;
struct TFanBand;
struct TFanBandsJob;

// The project's ensemble of futures: its definition beside a fan chart of its members'
// pressure. Without an ensemble it offers to make one. The bands are computed on a thread of
// their own, so that editing stays smooth however many members there are.
class TEnsembleForm : public QWidget {
  Q_OBJECT
public:
  explicit TEnsembleForm(QWidget* Parent = nullptr);
  ~TEnsembleForm() override;

  // Binds the form to the scenarios whose ensemble it shows and edits.
  void SetScenario(TPressureScenario* Scenarios);
  // Shows the ensemble and the scenarios as they now are; new bands are asked for when what
  // they are computed from changed.
  void ShowEnsemble();
  // A blank label hides the axis title.
  void SetPressureLabel(const QString& Label);

  // Shows a view of the ensemble's results under the fan chart; the form never sees into it.
  void PlaceUnderChart(QWidget* View);

  TFanChartView* FanChart() const { return FChart; }
  // Whether the bands shown are not yet those of the ensemble.
  bool BandsPending() const { return FWaitingFor != 0; }

  // Raised after every edit of the ensemble, with the step it made as the undo history names
  // it ("removal of ensemble 'Futures'").
  std::function<void(TEnsembleForm& Sender, const QString& Step)> OnEnsembleChanged;

  void NewSampledEnsembleClick();
  void NewTableEnsembleClick();
  void ImportTableClick();
  void RemoveEnsembleClick();

private:
  QWidget* BuildEmptyPage();
  QWidget* BuildEditPage();
  void ShowControls();
  void ShowScenarioLines();
  void AskForBands();
  void BandsArrived(std::uint64_t Number, std::vector<TFanBand> Bands, const QString& Failure);
  void ShowReadout(const TFanBand* Band);
  void Changed(const QString& Step);
  QString EnsembleQuoted() const;

  // Next, when there is one, takes the ensemble's place as one step named What and the
  // ensemble; false when there is none.
  bool PutEnsemble(std::optional<TEnsemble> Next, const QString& What);
  // Edit on a copy of the ensemble; the copy takes its place as one step named What and the
  // ensemble, when it differs.
  void EditEnsemble(const QString& What, const std::function<void(TEnsemble&)>& Edit);
  void NameEdited();
  void KindChosen(int Index);
  void BaseChosen(int Index);
  void SizeEdited(int Value);
  void SeedEdited(double Value);
  void BoundEdited(TEnsembleBound Bound);
  // Asks for a table and reads it; an ensemble of its members, named Name, when one was read.
  std::optional<TEnsemble> AskTable(const std::string& Name);

  TPressureScenario* FScenarios = nullptr;
  std::unique_ptr<TFanBandsWorker> FWorker;
  // What the bands shown or asked for are computed from, and the number of the request still
  // waited for (0: none).
  std::shared_ptr<const TFanBandsJob> FJob;
  std::uint64_t FWaitingFor = 0;
  QString FFailure;
  QString FTableFolder;

  QStackedWidget* FPages;
  QPushButton* NewSampledEnsembleButton;
  QPushButton* NewTableEnsembleButton;
  QLineEdit* EnsembleNameEdit;
  QComboBox* EnsembleKindComboBox;
  QLabel* EnsembleMembersLabel;
  QGroupBox* SampledGroup;
  QComboBox* EnsembleBaseComboBox;
  QSpinBox* EnsembleSizeSpinBox;
  QDoubleSpinBox* EnsembleSeedSpinBox;
  std::vector<TNumberEdit*> FBoundEdits;
  QPushButton* ImportTableButton;
  QPushButton* RemoveEnsembleButton;
  QSplitter* FChartSplitter;
  TFanChartView* FChart;
  QLabel* EnsembleReadout;
};
