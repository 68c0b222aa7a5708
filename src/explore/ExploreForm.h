// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ExploreRun.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <set>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QTimer;
class TExploreCandidatesModel;
class TExploreChart;
class TExploreTableModel;
class TParallelCoordinatesView;
class TRefreshWhenShown;

// The "Explore" tab: the inputs of a search over pathways, judged under the named scenarios or
// over the ensemble, its progress, the chart of two figures with the front, over the ensemble
// the parallel coordinates of every figure, the table of pathways, and adding one as an
// alternative.
class TExploreForm : public QWidget {
  Q_OBJECT
public:
  explicit TExploreForm(QWidget* Parent = nullptr);
  ~TExploreForm() override;

  // The project shown; it outlives the view.
  void SetProject(const TProjectDocument* Project) { FProject = Project; }
  // "Add as alternative": the pathway of Row in Space.
  std::function<void(TExploreForm& Sender, const TExploreSpace& Space, const TPathwayRow& Row)>
      OnAddAlternative;

  // The project changed: the inputs follow it, and a finished run is marked out of date when
  // what it explored is no longer what the project holds.
  void ProjectChanged();

  void ExploreButtonClick();
  void CancelButtonClick();
  void AddAlternativeButtonClick();
  void SaveTableButtonClick();
  bool SaveTable(const QString& FileName);

  // At most this many pathways are explored here: the table holds them all.
  static constexpr std::uint64_t MostPathways = 1'000'000;

  bool Running() const { return FRun != nullptr; }
  // The project, the judge or the objectives differ from those of the rows shown.
  bool OutOfDate() const;
  TExploreJudge Judge() const;
  // The objectives checked, in the order of their columns.
  TObjectives CheckedObjectives() const;
  const std::vector<TPathwayRow>& Rows() const { return FRows; }
  const std::vector<std::size_t>& Front() const { return FFront; }
  // The row selected in the table (an index into Rows); -1 for none.
  long long SelectedRow() const;
  void SelectRow(std::size_t Index);
  TExploreChart* Chart() const { return FChart; }
  TParallelCoordinatesView* ParallelCoordinates() const { return FParallel; }
  QTableView* Table() const { return ExploreTable; }
  QFileDialog* SaveTableDialog() const { return FSaveTableDialog; }

private:
  TExploreSpace CurrentSpace() const;
  void FillInputs();
  void FillCandidates();
  void UpdateCount();
  void TakeRows();
  void Finish();
  void ShowState();
  void ClearResults();
  void JudgeOrObjectivesChanged();
  void FillAxisChoices();
  void ShowChartAxes();
  void ShowViews();
  void BrushChanged();

  QComboBox* StartAlternativeComboBox;
  QListView* CandidatesList;
  TExploreCandidatesModel* FCandidates;
  QSpinBox* LengthSpinBox;
  QSpinBox* LeadTimeSpinBox;
  QLabel* CountLabel;
  QPushButton* ExploreButton;
  QProgressBar* ExploreProgressBar;
  QPushButton* CancelButton;
  QLabel* StateLabel;
  QComboBox* JudgeComboBox;
  QWidget* FObjectivesBox;
  std::array<QCheckBox*, ObjectiveCount> ObjectiveCheckBoxes{};
  QCheckBox* FrontOnlyCheckBox;
  QWidget* FAxisChoices;
  QComboBox* ScatterXComboBox;
  QComboBox* ScatterYComboBox;
  QTabWidget* FViews;
  TExploreChart* FChart;
  TParallelCoordinatesView* FParallel;
  QTableView* ExploreTable;
  TExploreTableModel* FModel;
  QPushButton* AddAlternativeButton;
  QPushButton* SaveTableButton;
  QFileDialog* FSaveTableDialog;
  QTimer* FPoll;

  std::unique_ptr<TExploreRun> FRun;
  // The space of the rows shown.
  TExploreSpace FSpace;
  std::vector<TPathwayRow> FRows;
  std::vector<std::size_t> FFront;
  // The project changed what the rows shown explored.
  bool FOutOfDate = false;
  bool FFilling = false;
  // The project changed while the tab was hidden: its lists are filled when it is shown.
  TRefreshWhenShown* FInputs;
  // Candidates the user unchecked, by caption.
  std::set<std::string> FUnchecked;
  // The inputs of the rows shown.
  int FRunStart = 0;
  int FRunLeadTime = 0;
  std::set<std::string> FRunUnchecked;
  TExploreJudge FRunJudge = TExploreJudge::Scenarios;
  TObjectives FRunObjectives;
  const TProjectDocument* FProject = nullptr;
};
