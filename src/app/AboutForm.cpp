#include "AboutForm.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// __DATE__ is "Mmm dd yyyy".
QDate BuildDate() {
  const QString Text = QString(__DATE__).simplified();
  return QLocale::c().toDate(Text, "MMM d yyyy");
}

QLabel* CentredLabel(const QString& Text, int PointSize, QWidget* Parent) {
  auto* Label = new QLabel(Text, Parent);
  Label->setAlignment(Qt::AlignCenter);
  QFont Font = Label->font();
  Font.setPointSize(PointSize);
  Font.setBold(PointSize > 20);
  Label->setFont(Font);
  return Label;
}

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
  auto* Label18 = new QLabel(
      "Compile date " + QLocale().toString(BuildDate(), QLocale::ShortFormat), this);
  Label18->setObjectName("Label18");

  auto* Left = new QVBoxLayout;
  Left->addWidget(NewProject);
  Left->addSpacing(12);
  Left->addWidget(OpenProject);
  Left->addStretch(1);
  Left->addWidget(Label18);

  auto* Layout = new QGridLayout(this);
  Layout->setContentsMargins(24, 24, 24, 24);
  Layout->addWidget(Title, 0, 0, 1, 2);
  Layout->addWidget(Version, 1, 0, 1, 2);
  Layout->setRowMinimumHeight(2, 24);
  Layout->addLayout(Left, 3, 0);
  Layout->setRowStretch(3, 1);
  Layout->setColumnStretch(1, 1);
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
