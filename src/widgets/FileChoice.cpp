// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileChoice.h"

#include <QApplication>
#include <QDesktopServices>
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

// The QPointer turns Settings null if that QSettings object is destroyed, so Remember then writes
// nothing.
struct TFolders {
  QPointer<QSettings> Settings;
  QString ProjectFolder;
  QString LastFolder;
};

// Created on first use and shared by every FileChoice call.
TFolders& Folders() {
  static TFolders Kept;
  return Kept;
}

// Takes From's window when it is a main window, else the first top-level main window, else null.
QMainWindow* MainWindowOf(QWidget* From) {
  if (auto* Main = qobject_cast<QMainWindow*>(From ? From->window() : nullptr))
    return Main;
  for (QWidget* Top : QApplication::topLevelWidgets())
    if (auto* Main = qobject_cast<QMainWindow*>(Top))
      return Main;
  return nullptr;
}

} // namespace

// A null Settings keeps the last folder already known.
void FileChoice::UseSettings(QSettings* Settings) {
  Folders().Settings = Settings;
  if (Settings)
    Folders().LastFolder = Settings->value(LastFolderKey).toString();
}

void FileChoice::SetProjectFile(const QString& FileName) {
  // An empty name clears the project folder, so StartFolder falls back to the last folder.
  Folders().ProjectFolder = FileName.isEmpty() ? QString() : QFileInfo(FileName).absolutePath();
}

// The project folder first, then the last folder, each only if it exists as a directory; else the
// home folder.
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

// An empty name, such as a cancelled choice, changes nothing.
void FileChoice::Remember(const QString& FileName) {
  if (FileName.isEmpty())
    return;
  Folders().LastFolder = QFileInfo(FileName).absolutePath();
  if (Folders().Settings)
    Folders().Settings->setValue(LastFolderKey, Folders().LastFolder);
}

void FileChoice::AnnounceWritten(QWidget* From, const QString& FileName) {
  Remember(FileName);
  const QFileInfo File(FileName);
  // The link is a fully encoded file URL, and the name and folder are escaped so that they show as
  // plain text in the rich label.
  ShowStatusNote(From,
                 QString("Wrote <a href=\"%1\">%2</a> in %3")
                     .arg(QUrl::fromLocalFile(File.absoluteFilePath()).toString(QUrl::FullyEncoded),
                          File.fileName().toHtmlEscaped(), File.absolutePath().toHtmlEscaped()));
}

void ShowStatusNote(QWidget* From, const QString& RichText,
                    std::function<void(const QString& Link)> OnLink) {
  QMainWindow* Main = MainWindowOf(From);
  // Without a main window the note is dropped.
  if (!Main)
    return;
  QStatusBar* Bar = Main->statusBar();
  // One label per status bar, created on the first note and reused after it.
  auto* Label = Bar->findChild<QLabel*>("StatusNoteLabel");
  if (!Label) {
    Label = new QLabel(Bar);
    Label->setObjectName("StatusNoteLabel");
    Label->setTextFormat(Qt::RichText);
    Label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    Bar->addWidget(Label, 1);
  }
  // The handler of the last note only.
  QObject::disconnect(Label, &QLabel::linkActivated, nullptr, nullptr);
  // With no OnLink, a click opens the link with the desktop's default handler.
  QObject::connect(Label, &QLabel::linkActivated, Label, [OnLink](const QString& Link) {
    if (OnLink)
      OnLink(Link);
    else
      QDesktopServices::openUrl(QUrl(Link));
  });
  Label->setText(RichText);
  Label->show();
}
