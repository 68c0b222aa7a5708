// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathwaysMapForm.h"

#include "PathwaysMapSvg.h"
#include "PathwaysMapView.h"
#include "curves/ChartImage.h"
#include "project/ProjectDocument.h"
#include "widgets/FileChoice.h"
#include "widgets/RefreshWhenShown.h"

#include <QBuffer>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The two lists run in parallel: a filter's index in SaveFilters gives its suffix in SaveSuffixes,
// so both must keep the same order and length.
const QStringList SaveFilters{"PNG image (*.png)", "SVG picture (*.svg)", "PDF document (*.pdf)"};
const QStringList SaveSuffixes{"png", "svg", "pdf"};

// Converts each Qt string to a UTF-8 std::string, keeping order and count, so codes and captions
// stay paired by index.
std::vector<std::string> ToStrings(const QStringList& Texts) {
  std::vector<std::string> Result;
  for (const QString& Text : Texts)
    Result.push_back(Text.toStdString());
  return Result;
}

// The map as a file shows it: the report's width, all lanes at their natural height.
TMapPlacement ReportPlacement(const TPathwaysMap& Map) {
  // A default style measured with the application's Qt fonts, so PNG and PDF output does not
  // depend on the on-screen view's width or height.
  const TMapStyle Style;
  return PlacePathwaysMap(Map, Style, QtMapTextWidths(Style));
}

} // namespace

TPathwaysMapForm::TPathwaysMapForm(QWidget* Parent) : QWidget(Parent) {
  setObjectName("PathwaysMapForm");
  auto* Bar = new QHBoxLayout;
  Bar->setContentsMargins(8, 6, 8, 6);
  auto* Label = new QLabel("Captions:", this);
  MapCaptionsComboBox = new QComboBox(this);
  MapCaptionsComboBox->setObjectName("MapCaptionsComboBox");
  MapCaptionsComboBox->addItems({"Short name", "Code", "Long name", "User captions"});
  Label->setBuddy(MapCaptionsComboBox);
  SaveMapButton = new QPushButton("Save map...", this);
  SaveMapButton->setObjectName("SaveMapButton");
  Bar->addWidget(Label);
  Bar->addWidget(MapCaptionsComboBox);
  Bar->addStretch(1);
  Bar->addWidget(SaveMapButton);

  // The view gets no parent here; setWidget on the scroll area below takes it over. A lane's
  // double click is passed on only when a handler is set.
  FView = new TPathwaysMapView;
  FView->OnLaneDoubleClicked = [this](int Alternative) {
    if (OnAlternativeDoubleClicked)
      OnAlternativeDoubleClicked(*this, Alternative);
  };
  FScroll = new QScrollArea(this);
  FScroll->setObjectName("PathwaysMapScrollArea");
  FScroll->setWidgetResizable(true);
  FScroll->setFrameShape(QFrame::NoFrame);
  FScroll->setWidget(FView);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addLayout(Bar);
  Layout->addWidget(FScroll, 1);

  FSaveMapDialog = new QFileDialog(this);
  FSaveMapDialog->setObjectName("SaveMapDialog");
  FSaveMapDialog->setOption(QFileDialog::DontUseNativeDialog);
  FSaveMapDialog->setAcceptMode(QFileDialog::AcceptSave);
  FSaveMapDialog->setWindowTitle("Save map");
  FSaveMapDialog->setNameFilters(SaveFilters);
  FSaveMapDialog->setDefaultSuffix(SaveSuffixes[0]);
  // Keeps the suffix the dialog appends in step with the chosen type. A filter not in the list
  // falls back to png, since indexOf gives -1 and value(-1, "png") returns the fallback.
  connect(FSaveMapDialog, &QFileDialog::filterSelected, this, [this](const QString& Filter) {
    FSaveMapDialog->setDefaultSuffix(SaveSuffixes.value(SaveFilters.indexOf(Filter), "png"));
  });

  // Names and other edits are built into the map when it is seen.
  FRefresh = new TRefreshWhenShown(this, [this] { Rebuild(); });
  // A new caption choice only requests a rebuild, so a hidden tab does no work until it is shown.
  connect(MapCaptionsComboBox, &QComboBox::currentIndexChanged, this, [this] { UpdateMap(); });
  connect(SaveMapButton, &QPushButton::clicked, this, &TPathwaysMapForm::SaveMapButtonClick);
  // The map's menu saves as "Save map..." does, keeping the map's own SVG.
  AddChartImageMenu(
      FView, [this] { return MapImage(); }, {}, [this] { SaveMapButtonClick(); });
}

TMapCaptions TPathwaysMapForm::Captions() const {
  // The indices follow the order of the items added in the constructor. No selection (-1), or any
  // other index, gives short names.
  switch (MapCaptionsComboBox->currentIndex()) {
  case 1:
    return TMapCaptions::Code;
  case 2:
    return TMapCaptions::LongName;
  case 3:
    return TMapCaptions::User;
  default:
    return TMapCaptions::ShortName;
  }
}

void TPathwaysMapForm::SetUserCaptions(const QStringList& Codes, const QStringList& Captions) {
  // Kept as two parallel lists, then handed to every later build through the map options.
  FUserCaptions = {ToStrings(Codes), ToStrings(Captions)};
  UpdateMap();
}

void TPathwaysMapForm::ClearUserCaptions() {
  FUserCaptions = {};
  UpdateMap();
}

TPathwaysMap TPathwaysMapForm::BuildMap() const {
  // Without a project the map is empty, so a form shown before SetProject paints and saves an
  // empty map.
  const TProjectDocument* Project = FProject;
  if (!Project)
    return {};
  TMapOptions Options;
  // The options carry the current caption choice and user captions into the build.
  Options.Captions = Captions();
  Options.UserCaptions = FUserCaptions;
  SetMapScenarios(*Project, Options);
  return BuildPathwaysMap(*Project, Options);
}

void TPathwaysMapForm::Rebuild() {
  // The only place the view's map is replaced; in the code shown it is reached only through
  // FRefresh.
  FView->SetMap(BuildMap());
}

void TPathwaysMapForm::UpdateMap() {
  FRefresh->Request();
}

TChartImage TPathwaysMapForm::MapImage() const {
  // Built from the project now rather than taken from the view, so the picture is current even if
  // the tab has not been shown since the last edit. Map and placement are shared into the painting
  // function so they outlive this call and are built only once, however often the picture is
  // painted.
  auto Map = std::make_shared<const TPathwaysMap>(BuildMap());
  auto Placement = std::make_shared<const TMapPlacement>(ReportPlacement(*Map));
  return {QSizeF(Placement->Width, Placement->Height),
          [Map, Placement](QPainter& Painter) { PaintPathwaysMap(Painter, *Map, *Placement); }};
}

QByteArray TPathwaysMapForm::MapPng() const {
  // PNG and PDF share one placement measured with Qt fonts, while SVG is placed with estimated
  // widths, so text positions can differ slightly between the kinds.
  return ChartImageBytes(MapImage(), "png");
}

QByteArray TPathwaysMapForm::MapPdf() const {
  return ChartImageBytes(MapImage(), "pdf");
}

std::string TPathwaysMapForm::MapSvg() const {
  return PathwaysMapSvg(BuildMap());
}

void TPathwaysMapForm::SaveMapButtonClick() {
  // Cancel, or an accept with no file, changes nothing. A success is announced only when SaveMap
  // wrote the file, since a failure has already shown its own message.
  FileChoice::Prepare(FSaveMapDialog);
  if (FSaveMapDialog->exec() != QDialog::Accepted || FSaveMapDialog->selectedFiles().isEmpty())
    return;
  const QString FileName = FSaveMapDialog->selectedFiles().front();
  if (SaveMap(FileName))
    FileChoice::AnnounceWritten(this, FileName);
}

bool TPathwaysMapForm::SaveMap(const QString& FileName) {
  // Example: "map.PDF" gives pdf, while "map.txt" or a name with no suffix falls back to the type
  // chosen in the dialog, and to png when that filter is unknown. The bytes can then be of a
  // different kind than the extension says.
  QString Kind = QFileInfo(FileName).suffix().toLower();
  if (!SaveSuffixes.contains(Kind))
    Kind = SaveSuffixes.value(SaveFilters.indexOf(FSaveMapDialog->selectedNameFilter()), "png");
  std::string Bytes;
  if (Kind == "svg") {
    Bytes = MapSvg();
  } else {
    // Anything other than svg or pdf is written as PNG.
    const QByteArray Data = Kind == "pdf" ? MapPdf() : MapPng();
    Bytes.assign(Data.constData(), static_cast<std::size_t>(Data.size()));
  }
  TFileError Error;
  // On failure WriteFileSafely leaves the reason in Error, and the message box takes the top-level
  // window's title.
  if (WriteFileSafely(FileName.toStdString(), Bytes, Error))
    return true;
  QMessageBox::critical(this, window()->windowTitle(),
                        "Cannot save " + QString::fromStdString(Error.Message()));
  return false;
}
