// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QStringList>
#include <QWidget>
#include <functional>

class QListWidget;

// The day the program was built.
QDate BuildDate();

// The start page: start a new project, open an existing file, one of the recent files or an
// example installed with the program.
class TAboutForm : public QWidget {
  Q_OBJECT
public:
  explicit TAboutForm(QWidget* Parent = nullptr);

  std::function<void(TAboutForm& Sender)> OnNewProjectClicked;
  std::function<void(TAboutForm& Sender)> OnReadFromProjectFileClicked;
  std::function<void(const QString& FileName)> OnRecentFileClicked;
  std::function<void(const QString& FileName)> OnExampleClicked;

  void SetRecentFiles(const QStringList& Files);
  void SetExamples(const QStringList& Files);

private:
  QListWidget* FRecent;
  QListWidget* FExamples;
};
