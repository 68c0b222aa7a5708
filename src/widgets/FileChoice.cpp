// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileChoice.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QSettings>
#include <QStatusBar>
#include <QUrl>

namespace {

const char* const LastFolderKey = "Files/LastFolder";

struct TFolders {
  QPointer<QSettings> Settings;
  QString ProjectFolder;
  QString LastFolder;
};

TFolders& Folders() {
  static TFolders Kept;
  return Kept;
}

QMainWindow* MainWindowOf(QWidget* From) {
  if (auto* Main = qobject_cast<QMainWindow*>(From ? From->window() : nullptr))
    return Main;
  for (QWidget* Top : QApplication::topLevelWidgets())
    if (auto* Main = qobject_cast<QMainWindow*>(Top))
      return Main;
  return nullptr;
}

} // namespace

void FileChoice::UseSettings(QSettings* Settings) {
  Folders().Settings = Settings;
  if (Settings)
    Folders().LastFolder = Settings->value(LastFolderKey).toString();
}

void FileChoice::SetProjectFile(const QString& FileName) {
  Folders().ProjectFolder = FileName.isEmpty() ? QString() : QFileInfo(FileName).absolutePath();
}

QString FileChoice::StartFolder() {
  for (const QString& Folder : {Folders().ProjectFolder, Folders().LastFolder})
    if (!Folder.isEmpty() && QFileInfo(Folder).isDir())
      return Folder;
  return QDir::homePath();
}

void FileChoice::Prepare(QFileDialog* Dialog, const QString& Name) {
  Dialog->setDirectory(StartFolder());
  Dialog->selectFile(Name);
}

void FileChoice::Remember(const QString& FileName) {
  if (FileName.isEmpty())
    return;
  Folders().LastFolder = QFileInfo(FileName).absolutePath();
  if (Folders().Settings)
    Folders().Settings->setValue(LastFolderKey, Folders().LastFolder);
}

void FileChoice::AnnounceWritten(QWidget* From, const QString& FileName) {
  Remember(FileName);
  QMainWindow* Main = MainWindowOf(From);
  if (!Main)
    return;
  QStatusBar* Bar = Main->statusBar();
  auto* Label = Bar->findChild<QLabel*>("WrittenFileLabel");
  if (!Label) {
    Label = new QLabel(Bar);
    Label->setObjectName("WrittenFileLabel");
    Label->setTextFormat(Qt::RichText);
    Label->setOpenExternalLinks(true);
    Bar->addWidget(Label, 1);
  }
  const QFileInfo File(FileName);
  Label->setText(QString("Wrote <a href=\"%1\">%2</a> in %3")
                     .arg(QUrl::fromLocalFile(File.absoluteFilePath()).toString(QUrl::FullyEncoded),
                          File.fileName().toHtmlEscaped(), File.absolutePath().toHtmlEscaped()));
  Label->setToolTip("Click the name to open the file");
  Label->show();
}
