// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PathwaysMap.h"
#include "curves/ChartImage.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QFileDialog;
class QPushButton;
class QScrollArea;
class TPathwaysMapView;
class TProjectDocument;
class TRefreshWhenShown;

// The "Pathways map" tab: the map of every alternative's valid part, a choice of captions
// and "Save map..." as PNG, SVG or PDF.
class TPathwaysMapForm : public QWidget {
  Q_OBJECT
public:
  explicit TPathwaysMapForm(QWidget* Parent = nullptr);

  // The project shown; it outlives the view.
  void SetProject(const TProjectDocument* Project) { FProject = Project; }
  // A double click on a lane.
  std::function<void(TPathwaysMapForm& Sender, int Alternative)> OnAlternativeDoubleClicked;

  // Rebuilds the map from the project when the tab is seen; a hidden tab rebuilds on showing.
  void UpdateMap();
  // The captions last settled in the pathways dialog, by code; cleared when another
  // project is opened.
  void SetUserCaptions(const QStringList& Codes, const QStringList& Captions);
  void ClearUserCaptions();

  TMapCaptions Captions() const;
  TPathwaysMapView* View() const { return FView; }
  QFileDialog* SaveMapDialog() const { return FSaveMapDialog; }

  void SaveMapButtonClick();
  // Writes the map as PNG, SVG or PDF by the file's extension (else by the type chosen in
  // the dialog); on failure one message names the file and the reason.
  bool SaveMap(const QString& FileName);

  // The map as files show it, and the bytes of each kind of file.
  TChartImage MapImage() const;
  QByteArray MapPng() const;
  QByteArray MapPdf() const;
  std::string MapSvg() const;

private:
  TPathwaysMap BuildMap() const;
  void Rebuild();

  QComboBox* MapCaptionsComboBox;
  QPushButton* SaveMapButton;
  QScrollArea* FScroll;
  TPathwaysMapView* FView;
  TRefreshWhenShown* FRefresh;
  QFileDialog* FSaveMapDialog;
  TMapUserCaptions FUserCaptions;
  const TProjectDocument* FProject = nullptr;
};
