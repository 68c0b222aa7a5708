// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutForm.h"

#include <QDate>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

// __DATE__ is "Mmm dd yyyy".
QDate BuildDate() {
  // A day below ten comes padded with a second space in __DATE__. simplified() collapses it to one
  // so the "d" pattern matches. The C locale reads English month abbreviations whatever the user's
  // locale is.
  const QString Text = QString(__DATE__).simplified();
  return QLocale::c().toDate(Text, "MMM d yyyy");
}

namespace {

QLabel* CentredLabel(const QString& Text, int PointSize, QWidget* Parent) {
  auto* Label = new QLabel(Text, Parent);
  Label->setAlignment(Qt::AlignCenter);
  QFont Font = Label->font();
  Font.setPointSize(PointSize);
  // Only sizes above 20 points are bold, so the 36-point title is bold while the 20-point version
  // line and the 9-point filler rows are not.
  Font.setBold(PointSize > 20);
  Label->setFont(Font);
  return Label;
}

// The start page's picture: a pressure rising over the years against a coping capacity
// raised in steps by measures.
class TStartPicture : public QWidget {
public:
  explicit TStartPicture(QWidget* Parent) : QWidget(Parent) {
    setMinimumSize(320, 220);
    setMaximumSize(640, 420);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter P(this);
    P.setRenderHint(QPainter::Antialiasing);
    // The rounded frame sits 10 pixels inside the widget, and the plot sits a further 24 pixels
    // inside the frame.
    const QRectF Area = QRectF(rect()).adjusted(10, 10, -10, -10);
    QLinearGradient Sky(Area.topLeft(), Area.bottomLeft());
    Sky.setColorAt(0, QColor(218, 229, 243));
    Sky.setColorAt(1, QColor(245, 248, 252));
    P.setPen(QPen(QColor(192, 192, 192), 1));
    P.setBrush(Sky);
    P.drawRoundedRect(Area, 8, 8);

    const QRectF Plot = Area.adjusted(24, 24, -24, -24);
    // Maps fractions of the plot, 0 to 1 on each axis, to pixels. Y is flipped so that 0 is the
    // bottom edge.
    auto At = [&Plot](double X, double Y) {
      return QPointF(Plot.left() + X * Plot.width(), Plot.bottom() - Y * Plot.height());
    };
    // Capacity in steps, as measures come into effect.
    QPainterPath Capacity(At(0, 0.35));
    // Each (x, y) pair alternates a flat run and a rise. The capacity holds at 0.35 until x = 0.3,
    // steps to 0.6 until x = 0.65, then steps to 0.85 and holds to the right edge.
    const double Steps[][2] = {{0.3, 0.35}, {0.3, 0.6}, {0.65, 0.6}, {0.65, 0.85}, {1, 0.85}};
    for (const auto& Step : Steps)
      Capacity.lineTo(At(Step[0], Step[1]));
    // The band closes the step line down to the baseline and back to the start, so the grey area
    // under the capacity is filled before the green line is drawn over it.
    QPainterPath Band = Capacity;
    Band.lineTo(At(1, 0));
    Band.lineTo(At(0, 0));
    Band.closeSubpath();
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(192, 192, 192, 140));
    P.drawPath(Band);
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(QColor(0, 128, 0), 3));
    P.drawPath(Capacity);
    // The pressure, bending upwards over the years.
    QPainterPath Pressure(At(0, 0.25));
    // The loop starts at 1 because the path already begins at T = 0. At T = 0.5 the curve gives
    // 0.25 + 0.65 × (1 − 0.5/0.75) ≈ 0.47, and at T = 1 it reaches 0.9, just above the last
    // capacity step.
    for (int I = 1; I <= 50; ++I) {
      const double T = I / 50.0;
      Pressure.lineTo(At(T, 0.25 + 0.65 * (1 - (1 - T) / (1 - 0.5 * T))));
    }
    P.setPen(QPen(QColor(255, 128, 64), 3));
    P.drawPath(Pressure);
  }
};

} // namespace

TAboutForm::TAboutForm(QWidget* Parent) : QWidget(Parent) {
  setObjectName("AboutForm");
  auto* Title = CentredLabel("Brenvoli", 36, this);
  auto* Version = CentredLabel("Version 1.0", 20, this);

  auto* NewProject = new QPushButton("Start with empty Brenvoli project", this);
  NewProject->setObjectName("ButtonStartWithNewProject");
  NewProject->setFixedSize(265, 57);
  auto* OpenProject = new QPushButton("Open existing Brenvoli file", this);
  OpenProject->setObjectName("ButtonOpenExistingProject");
  OpenProject->setFixedSize(265, 57);
  auto* Label18 =
      new QLabel("Compile date " + QLocale().toString(BuildDate(), QLocale::ShortFormat), this);
  Label18->setObjectName("Label18");

  // One click opens a file of either list.
  auto List = [this](const char* Name) {
    auto* Files = new QListWidget(this);
    Files->setObjectName(Name);
    Files->setFixedWidth(265);
    Files->setMaximumHeight(150);
    Files->setSelectionMode(QAbstractItemView::NoSelection);
    Files->setCursor(Qt::PointingHandCursor);
    return Files;
  };
  FRecent = List("RecentFilesList");
  FExamples = List("ExamplesList");
  // The item's UserRole holds the full path set by FillFileList. The callback may be unset, so it
  // is checked before the call.
  connect(FRecent, &QListWidget::itemClicked, this, [this](QListWidgetItem* Item) {
    if (OnRecentFileClicked)
      OnRecentFileClicked(Item->data(Qt::UserRole).toString());
  });
  connect(FExamples, &QListWidget::itemClicked, this, [this](QListWidgetItem* Item) {
    if (OnExampleClicked)
      OnExampleClicked(Item->data(Qt::UserRole).toString());
  });
  auto* RecentTitle = new QLabel("Recent files", this);
  RecentTitle->setObjectName("RecentFilesTitle");
  auto* ExamplesTitle = new QLabel("Examples (each opens as a new, unnamed copy)", this);
  ExamplesTitle->setObjectName("ExamplesTitle");
  ExamplesTitle->setWordWrap(true);
  ExamplesTitle->setFixedWidth(265);

  auto* Left = new QVBoxLayout;
  Left->addWidget(NewProject);
  Left->addSpacing(12);
  Left->addWidget(OpenProject);
  Left->addSpacing(16);
  Left->addWidget(RecentTitle);
  Left->addWidget(FRecent);
  Left->addSpacing(8);
  Left->addWidget(ExamplesTitle);
  Left->addWidget(FExamples);
  Left->addStretch(1);
  Left->addWidget(Label18);
  // Both titles must already exist under their object names, because the setters find them with
  // findChild. With empty lists, each list and its title start hidden.
  SetRecentFiles({});
  SetExamples({});

  auto* Layout = new QGridLayout(this);
  Layout->setContentsMargins(24, 24, 24, 24);
  Layout->addWidget(Title, 0, 0, 1, 2);
  Layout->addWidget(Version, 1, 0, 1, 2);
  Layout->setRowMinimumHeight(2, 24);
  Layout->addLayout(Left, 3, 0);
  auto* Picture = new TStartPicture(this);
  Picture->setObjectName("StartPicture");
  Layout->addWidget(Picture, 3, 1);
  Layout->setRowStretch(3, 1);
  Layout->setColumnStretch(1, 1);
  // Each filler row is added at rowCount(), so it lands below all rows so far, giving three rows
  // under the picture.
  for (const char* Line : {" ", " ", ""})
    Layout->addWidget(CentredLabel(Line, 9, this), Layout->rowCount(), 0, 1, 2);

  connect(NewProject, &QPushButton::clicked, this, [this] {
    if (OnNewProjectClicked)
      OnNewProjectClicked(*this);
  });
  connect(OpenProject, &QPushButton::clicked, this, [this] {
    if (OnReadFromProjectFileClicked)
      OnReadFromProjectFileClicked(*this);
  });
}

namespace {

// A file by its name, its folder under it, the whole path as tooltip.
void FillFileList(QListWidget* List, QLabel* Title, const QStringList& Files, bool WithFolders) {
  // Clearing first means each call replaces the list rather than appending to it.
  List->clear();
  for (const QString& Path : Files) {
    const QFileInfo Info(Path);
    QString Text = Info.completeBaseName();
    // Only the recent files show their folder, on an indented second line.
    if (WithFolders)
      Text += "\n    " + Info.absolutePath();
    auto* Item = new QListWidgetItem(Text, List);
    Item->setData(Qt::UserRole, Path);
    Item->setToolTip(Path);
  }
  // An empty list hides both the list and its title, so no heading stands over nothing.
  List->setVisible(!Files.isEmpty());
  if (Title)
    Title->setVisible(!Files.isEmpty());
}

} // namespace

void TAboutForm::SetRecentFiles(const QStringList& Files) {
  FillFileList(FRecent, findChild<QLabel*>("RecentFilesTitle"), Files, true);
}

void TAboutForm::SetExamples(const QStringList& Files) {
  FillFileList(FExamples, findChild<QLabel*>("ExamplesTitle"), Files, false);
}
